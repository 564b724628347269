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
// blindly, and walks the applications folders through every link. So the
// settings count as unreadable when one of those files is something other
// than a regular file (a FIFO would block the open for good, a device such
// as /dev/zero never ends) or larger than any real one, or when the
// applications folders hold more folders than a desktop has, which is what
// links that lead back into their own folder make of them. Reads nothing
// but folder listings and file types.
bool settingsAreReadable(const SettingsFolders& folders);

} // namespace quillora::xdg
