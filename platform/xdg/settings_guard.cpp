#include "platform/xdg/settings_guard.h"

#include <cerrno>
#include <string_view>

#include <dirent.h>
#include <sys/stat.h>

namespace quillora::xdg {

namespace {

// Far above any real list, cache or MIME database file.
constexpr off_t largestSettingsFile = 32 * 1024 * 1024;
// A desktop's applications folders hold a handful of vendor folders; links
// that lead back into their own folder multiply with every level.
constexpr int mostApplicationFolders = 1000;

// A file that is missing or cannot be looked at is skipped by the lookup as
// well; one that is there must be a regular file of a sane size.
bool fileIsReadable(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return true;
    }
    return S_ISREG(st.st_mode) && st.st_size <= largestSettingsFile;
}

bool listsAreReadable(const std::string& dir, const std::vector<std::string>& desktops,
                      std::initializer_list<std::string_view> names) {
    for (const std::string& desktop : desktops) {
        if (!fileIsReadable(dir + "/" + desktop + "-mimeapps.list")) {
            return false;
        }
    }
    for (const std::string_view name : names) {
        if (!fileIsReadable(dir + "/" + std::string(name))) {
            return false;
        }
    }
    return true;
}

bool isDirectory(const std::string& path, unsigned char type) {
    if (type == DT_DIR) {
        return true;
    }
    if (type != DT_LNK && type != DT_UNKNOWN) {
        return false;
    }
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Counts the folders under `dir` as the lookup walks them, through links;
// false once the count passes `left`.
bool walkFolders(const std::string& dir, int& left) {
    if (--left < 0) {
        return false;
    }
    DIR* listing = ::opendir(dir.c_str());
    if (listing == nullptr) {
        return true;
    }
    bool within = true;
    while (within) {
        const dirent* entry = ::readdir(listing);
        if (entry == nullptr) {
            break;
        }
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        const std::string path = dir + "/" + std::string(name);
        if (isDirectory(path, entry->d_type)) {
            within = walkFolders(path, left);
        }
    }
    ::closedir(listing);
    return within;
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

} // namespace

bool settingsAreReadable(const SettingsFolders& folders) {
    for (const std::string& dir : folders.configDirs) {
        if (!listsAreReadable(dir, folders.desktops, {"mimeapps.list"})) {
            return false;
        }
    }
    int foldersLeft = mostApplicationFolders;
    for (const std::string& dir : folders.dataDirs) {
        const std::string applications = dir + "/applications";
        if (!listsAreReadable(applications, folders.desktops,
                              {"mimeapps.list", "defaults.list", "mimeinfo.cache"}) ||
            !mimeDatabaseIsReadable(dir + "/mime") || !walkFolders(applications, foldersLeft)) {
            return false;
        }
    }
    return true;
}

} // namespace quillora::xdg
