#pragma once

#include <string>
#include <vector>

namespace quillora::xdg {

// The folders from which the desktop's default applications are read, most
// important first, as the lookup itself takes them.
struct SettingsFolders {
    std::vector<std::string> configDirs; // the user's config folder, then the system's
    std::vector<std::string> dataDirs;   // the user's data folder, then the system's
    std::vector<std::string> desktops;   // XDG_CURRENT_DESKTOP's names, in lower case
};

// Whether the desktop's application settings can be read without hanging
// or exhausting the process. The lookup opens every mimeapps.list,
// defaults.list and mimeinfo.cache of these folders and the MIME database
// blindly, walks the applications folders through every link, and loads
// the desktop entries it considers while it holds a lock that every later
// lookup in the process waits for. So the settings count as unreadable
// when any file it may open is something other than a regular file (a FIFO
// would block the open for good, a device such as /dev/zero never ends),
// lies on a pseudo file system (/proc, /sys: /proc/self/mem passes for an
// empty regular file), or is larger than any real one; when a list cannot
// be parsed, which the lookup would silently skip; and when the
// applications folders hold more folders than a desktop has, which is what
// links that lead back into their own folder make of them. Every desktop
// entry of the applications folders is checked, since the default, the
// fallbacks and the cache may name any of them.
//
// The walk of the applications folders is kept and reused while none of
// the folders it went through has changed (their modification times), so
// that a lookup does not grow with the number of desktop entries. A folder
// changed within the same tick of the kernel's file clock as the walk went
// through it keeps the times the walk saw, so a walk is kept only when every
// folder's times are older than its start; otherwise the next lookup walks
// again (the lists' verdicts are kept by the same rule). Entries
// that are links are looked at again each time, since their targets may
// change without their folder doing so. Safe to call from several threads
// at once; no lock is held while a file is looked at.
bool settingsAreReadable(const SettingsFolders& folders);

} // namespace quillora::xdg
