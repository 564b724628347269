#include "platform/xdg/settings_guard.h"

#include "platform/xdg/settings_files.h"

#include <glib.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillora::xdg {

namespace {

// A desktop's applications folders hold a handful of vendor folders; links
// that lead back into their own folder multiply with every level.
constexpr int mostApplicationFolders = 1000;

// Reads a whole list that passed the checks, without blocking on it.
std::optional<std::string> readList(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    std::string bytes;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && isSafeFile(fd, st)) {
        bytes.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        for (ssize_t n = 1; n > 0 && got < bytes.size(); got += static_cast<std::size_t>(n)) {
            n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n <= 0) {
                break;
            }
        }
        bytes.resize(got);
    }
    ::close(fd);
    return bytes;
}

// What was found of each list the last time, by the file's identity, so a
// large list is parsed once and not on every lookup.
struct ListVerdicts {
    std::mutex mutex;
    std::map<std::string, std::pair<FileStamp, bool>> byPath;
};
ListVerdicts& listVerdicts() {
    static ListVerdicts* verdicts = new ListVerdicts; // lives as long as the lookups
    return *verdicts;
}

bool parses(const std::string& bytes) {
    GKeyFile* keys = g_key_file_new();
    const gboolean parsed =
        g_key_file_load_from_data(keys, bytes.data(), bytes.size(), G_KEY_FILE_NONE, nullptr);
    g_key_file_free(keys);
    return parsed;
}

// A list that is missing is skipped by the lookup as well; one that is
// there must be a safe file that parses.
bool listIsReadable(const std::string& path) {
    const timespec lookedAt = fileClockNow();
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return true;
    }
    if (!isSafeFile(path, st)) {
        return false;
    }
    const FileStamp stamp = stampOf(st);
    ListVerdicts& verdicts = listVerdicts();
    {
        const std::lock_guard lock(verdicts.mutex);
        const auto known = verdicts.byPath.find(path);
        if (known != verdicts.byPath.end() && known->second.first == stamp) {
            return known->second.second;
        }
    }
    const std::optional<std::string> bytes = readList(path);
    const bool readable = bytes && parses(*bytes);
    // A list changed again within the tick of its times would keep them.
    if (settledBefore(stamp, lookedAt)) {
        const std::lock_guard lock(verdicts.mutex);
        verdicts.byPath[path] = {stamp, readable};
    }
    return readable;
}

bool listsAreReadable(const std::string& dir, const std::vector<std::string>& desktops,
                      std::initializer_list<std::string_view> names) {
    for (const std::string& desktop : desktops) {
        if (!listIsReadable(dir + "/" + desktop + "-mimeapps.list")) {
            return false;
        }
    }
    for (const std::string_view name : names) {
        if (!listIsReadable(dir + "/" + std::string(name))) {
            return false;
        }
    }
    return true;
}

constexpr std::string_view mimeDatabaseFiles[] = {
    "mime.cache", "globs2", "globs",         "magic",         "aliases",  "subclasses",
    "icons",      "types",  "generic-icons", "XMLnamespaces", "treemagic"};

bool mimeDatabaseIsReadable(const std::string& dir) {
    for (const std::string_view name : mimeDatabaseFiles) {
        if (!fileIsReadable(dir + "/" + std::string(name))) {
            return false;
        }
    }
    return true;
}

// What a walk of the applications folders found, and what it went through.
struct Walk {
    timespec started{}; // fileClockNow as the walk began
    std::vector<std::string> roots;
    std::vector<FolderStamp> folders;
    std::vector<std::string> linkedEntries;
    int foldersLeft = mostApplicationFolders;
    bool readable = true;
};

bool isDesktopEntryName(std::string_view name) { return name.ends_with(".desktop"); }

// Looks at one entry of a folder: folders are walked, desktop entries
// checked (links again on every later lookup).
void visit(const std::string& dir, int fd, const dirent& entry, Walk& walk);

// Walks the folders under `dir` as the lookup does, through links, and
// checks every desktop entry in them; stops at the first that fails.
void walkFolder(const std::string& dir, Walk& walk) {
    if (--walk.foldersLeft < 0) {
        walk.readable = false;
        return;
    }
    walk.folders.push_back(folderStamp(dir));
    if (onPseudoFileSystem(dir)) {
        walk.readable = false;
        return;
    }
    DIR* listing = ::opendir(dir.c_str());
    if (listing == nullptr) {
        return;
    }
    while (walk.readable) {
        const dirent* entry = ::readdir(listing);
        if (entry == nullptr) {
            break;
        }
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            visit(dir, ::dirfd(listing), *entry, walk);
        }
    }
    ::closedir(listing);
}

void visit(const std::string& dir, int fd, const dirent& entry, Walk& walk) {
    const std::string path = dir + "/" + entry.d_name;
    const unsigned char type = entry.d_type;
    struct stat st {};
    const bool followed = type == DT_LNK || type == DT_UNKNOWN;
    if (type == DT_DIR || (followed && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) {
        walkFolder(path, walk);
        return;
    }
    if (!isDesktopEntryName(entry.d_name)) {
        return;
    }
    if (type == DT_REG) {
        // On the folder's own file system, which is no pseudo one.
        walk.readable = ::fstatat(fd, entry.d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
                        (S_ISREG(st.st_mode) && st.st_size <= largestSettingsFile);
        return;
    }
    if (type == DT_LNK) {
        walk.linkedEntries.push_back(path);
    }
    walk.readable = fileIsReadable(path);
}

Walk walkApplications(const std::vector<std::string>& dataDirs) {
    Walk walk;
    walk.started = fileClockNow();
    for (const std::string& dir : dataDirs) {
        walk.roots.push_back(dir + "/applications");
        if (walk.readable) {
            walkFolder(walk.roots.back(), walk);
        }
    }
    return walk;
}

// Whether a walk may be kept at all: a folder whose times are as new as the
// walk's start may have changed again within the same tick of the clock,
// after the walk went through it, and kept those times.
bool mayBeKept(const Walk& walk) {
    for (const FolderStamp& folder : walk.folders) {
        if (folder.there && !settledBefore(folder.stamp, walk.started)) {
            return false;
        }
    }
    return true;
}

// Whether a kept walk still tells the truth: the same folders, none of them
// changed since, and every linked entry still safe.
bool stillHolds(const Walk& kept, const std::vector<std::string>& dataDirs) {
    if (kept.roots.size() != dataDirs.size()) {
        return false;
    }
    for (std::size_t i = 0; i < dataDirs.size(); ++i) {
        if (kept.roots[i] != dataDirs[i] + "/applications") {
            return false;
        }
    }
    for (const FolderStamp& folder : kept.folders) {
        if (!(folderStamp(folder.path) == folder)) {
            return false;
        }
    }
    return true;
}

struct KeptWalk {
    std::mutex mutex;
    std::shared_ptr<const Walk> walk;
};
KeptWalk& keptWalk() {
    static KeptWalk* kept = new KeptWalk; // lives as long as the lookups
    return *kept;
}

// The applications folders' verdict, from the kept walk while it holds.
bool applicationsAreReadable(const std::vector<std::string>& dataDirs) {
    KeptWalk& kept = keptWalk();
    std::shared_ptr<const Walk> walk;
    {
        const std::lock_guard lock(kept.mutex);
        walk = kept.walk;
    }
    if (!walk || !stillHolds(*walk, dataDirs)) {
        walk = std::make_shared<const Walk>(walkApplications(dataDirs));
        const std::lock_guard lock(kept.mutex);
        kept.walk = mayBeKept(*walk) ? walk : nullptr;
    }
    if (!walk->readable) {
        return false;
    }
    for (const std::string& entry : walk->linkedEntries) {
        if (!fileIsReadable(entry)) {
            return false;
        }
    }
    return true;
}

} // namespace

bool settingsAreReadable(const SettingsFolders& folders) {
    for (const std::string& dir : folders.configDirs) {
        if (!listsAreReadable(dir, folders.desktops, {"mimeapps.list"})) {
            return false;
        }
    }
    for (const std::string& dir : folders.dataDirs) {
        if (!listsAreReadable(dir + "/applications", folders.desktops,
                              {"mimeapps.list", "defaults.list", "mimeinfo.cache"}) ||
            !mimeDatabaseIsReadable(dir + "/mime")) {
            return false;
        }
    }
    return applicationsAreReadable(folders.dataDirs);
}

} // namespace quillora::xdg
