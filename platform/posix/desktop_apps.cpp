/*
 * Finds the application that opens a given MIME type on a free desktop and builds the command line
 * that starts it. Folder lists taken from the environment drive a search through association lists
 * and caches, which yield desktop entry ids; an id is resolved to an entry file, and that file is
 * parsed into a DesktopEntry. The entry's Exec text is then split into arguments and its field
 * codes are filled in with the file to open. Nothing is cached between calls, so a search reads
 * the disk afresh. Missing or unusable files are passed over, and an empty optional means that
 * nothing fitted.
 */
#include "platform/posix/desktop_apps.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

#include <sys/stat.h>
#include <unistd.h>

namespace quillora::posix {

namespace {

// A key file (desktop entry, mimeapps.list) as group -> key -> raw value.
using KeyFile = std::map<std::string, std::map<std::string, std::string>, std::less<>>;

// The result is a view into the caller's text, so it is valid only as long as that text is.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    // Lines are read in binary mode and split at the newline only, so a file with CRLF line ends
    // leaves a '\r' here that would otherwise become part of the value.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// The parts of `text` between `separator`s, empty ones included.
std::vector<std::string_view> parts(std::string_view text, char separator) {
    std::vector<std::string_view> items;
    while (true) {
        // Without a further separator, `end` is npos and substr takes the rest, so the last part
        // is added before the return. "a::b" gives "a", "" and "b"; an empty text gives one empty
        // part, which callers have to skip.
        const std::size_t end = text.find(separator);
        items.push_back(text.substr(0, end));
        if (end == std::string_view::npos) {
            return items;
        }
        text.remove_prefix(end + 1);
    }
}

// Nothing means that the file could not be opened; an empty or malformed file gives an empty map
// or whatever lines made sense. Values are stored raw apart from the trimming, so readers of
// string values must pass them through unescaped().
std::optional<KeyFile> readKeyFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    KeyFile file;
    std::string group;
    std::string line;
    while (std::getline(in, line)) {
        const std::string_view text = trimmed(line);
        if (text.empty() || text.front() == '#') {
            continue;
        }
        // Both tests can hold only for two characters or more, so size() - 2 cannot wrap around. A
        // group that appears twice is merged, because its keys land in the same inner map.
        if (text.front() == '[' && text.back() == ']') {
            group = std::string(text.substr(1, text.size() - 2));
            continue;
        }
        const std::size_t equals = text.find('=');
        // Keys before the first group header belong to no group and are dropped, as are lines
        // without '='. Only the first '=' separates, so a value may contain more of them.
        if (equals == std::string_view::npos || group.empty()) {
            continue;
        }
        const std::string key(trimmed(text.substr(0, equals)));
        // The first of repeated keys counts.
        file[group].try_emplace(key, trimmed(text.substr(equals + 1)));
    }
    return file;
}

// The pointer leads into `file` and must not outlive it. Null means that the group or the key is
// absent; a key with nothing after '=' gives a pointer to an empty string, which some callers
// treat differently.
const std::string* valueOf(const KeyFile& file, std::string_view group, const std::string& key) {
    const auto g = file.find(group);
    if (g == file.end()) {
        return nullptr;
    }
    const auto k = g->second.find(key);
    return k == g->second.end() ? nullptr : &k->second;
}

// The key file's own escapes of a string value: \s \n \t \r \\. Others stay
// as they are, for the Exec quoting to see.
std::string unescaped(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept. The switch below consumes
        // the character after a backslash, so `\\s` becomes `\s` and not a backslash followed by a
        // space.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (value[++i]) {
        case 's':
            out += ' ';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            out += '\\';
            out += value[i];
        }
    }
    return out;
}

// Splits a raw list value at its semicolons. The usual closing semicolon leaves an empty part,
// which is dropped: "a.desktop;b.desktop;" gives two items. The order is kept, since it is the
// order of preference.
std::vector<std::string> listOf(std::string_view value) {
    std::vector<std::string> items;
    for (const std::string_view part : parts(value, ';')) {
        if (const std::string_view item = trimmed(part); !item.empty()) {
            items.emplace_back(item);
        }
    }
    return items;
}

// The regular-file test is needed because access() with X_OK also succeeds for a folder that may
// be searched. stat follows symbolic links, so a link to a program counts.
bool isExecutableFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// Whether the program named by a TryExec key is installed.
bool isInstalled(const std::string& program) {
    if (program.find('/') != std::string::npos) {
        return isExecutableFile(program);
    }
    const char* path = std::getenv("PATH");
    // The fallback list serves only when PATH is unset. A PATH that is set but empty yields one
    // empty part, which is skipped, so nothing is found; empty elements are not taken as the
    // current folder.
    for (const std::string_view dir : parts(path ? path : "/usr/local/bin:/usr/bin:/bin", ':')) {
        if (!dir.empty() && isExecutableFile(std::string(dir) + "/" + program)) {
            return true;
        }
    }
    return false;
}

// An unset or empty variable gives the fallback. A variable that is set but holds only relative
// paths gives an empty list, not the fallback.
std::vector<std::string> absolutePaths(const char* variable, std::string_view fallback) {
    const char* value = std::getenv(variable);
    std::vector<std::string> paths;
    for (const std::string_view item : parts(value && *value ? value : fallback, ':')) {
        if (!item.empty() && item.front() == '/') {
            paths.emplace_back(item);
        }
    }
    return paths;
}

// An unset, empty or relative variable falls back to the folder under HOME. When HOME is not
// absolute either, the result is empty, and the callers that build folder lists leave it out
// rather than form a path from the root.
std::string baseFolder(const char* variable, std::string_view underHome) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') {
        return value;
    }
    const char* home = std::getenv("HOME");
    return home && home[0] == '/' ? std::string(home) + "/" + std::string(underHome)
                                  : std::string();
}

// The applications folders in which desktop entries are looked up.
std::vector<std::string> applicationFolders(const DesktopFolders& folders) {
    std::vector<std::string> dirs;
    if (!folders.dataHome.empty()) {
        dirs.push_back(folders.dataHome + "/applications");
    }
    for (const std::string& dir : folders.dataDirs) {
        dirs.push_back(dir + "/applications");
    }
    return dirs;
}

// The entry file of an id in one applications folder: "a-b-c.desktop" may
// be a-b-c.desktop, a/b-c.desktop, a-b/c.desktop, a/b/c.desktop...
std::optional<std::string> findEntryFile(const std::string& folder, std::string_view id) {
    const std::string direct = folder + "/" + std::string(id);
    struct stat st {};
    if (::stat(direct.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        return direct;
    }
    // Each dash is tried in turn as a folder boundary, leftmost first, and the rest of the id is
    // looked up inside that folder in the same way. For "a-b-c.desktop" the order is
    // a/b-c.desktop, a/b/c.desktop, then a-b/c.desktop. The id gets shorter with each level, which
    // bounds the recursion.
    for (std::size_t dash = id.find('-'); dash != std::string_view::npos;
         dash = id.find('-', dash + 1)) {
        const std::string sub = folder + "/" + std::string(id.substr(0, dash));
        if (::stat(sub.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            if (auto found = findEntryFile(sub, id.substr(dash + 1))) {
                return found;
            }
        }
    }
    return std::nullopt;
}

// The installed, usable entry for an id: the first folder that has the id
// decides, even when its entry is not usable (it hides the ones after it).
std::optional<DesktopEntry> installedEntry(std::string_view id, const DesktopFolders& folders) {
    // Ids come from list files that anyone may have edited by hand. One with a slash is refused,
    // because subfolders are spelled with dashes in an id.
    if (id.empty() || id.find('/') != std::string_view::npos || !id.ends_with(".desktop")) {
        return std::nullopt;
    }
    for (const std::string& folder : applicationFolders(folders)) {
        if (const std::optional<std::string> file = findEntryFile(folder, id)) {
            return readDesktopEntry(*file, id);
        }
    }
    return std::nullopt;
}

// One candidate list file; it need not exist. The legacy flag keeps it out of the pass over added
// and removed associations.
struct ListFile {
    std::string path;
    bool legacy = false; // defaults.list: only Default Applications
};

// The mimeapps.list files in the order the desktop consults them.
std::vector<ListFile> listFiles(const DesktopFolders& folders) {
    std::vector<std::string> dirs;
    if (!folders.configHome.empty()) {
        dirs.push_back(folders.configHome);
    }
    dirs.insert(dirs.end(), folders.configDirs.begin(), folders.configDirs.end());
    // Marks where the config folders end and the applications folders begin in `dirs`; only the
    // latter get a defaults.list.
    const std::size_t configCount = dirs.size();
    const std::vector<std::string> apps = applicationFolders(folders);
    dirs.insert(dirs.end(), apps.begin(), apps.end());
    std::vector<ListFile> files;
    for (std::size_t i = 0; i < dirs.size(); ++i) {
        // All names in one folder come before those of the next folder. With the desktop "gnome",
        // a config folder gives gnome-mimeapps.list and then mimeapps.list, so a plain list in an
        // earlier folder still beats a desktop-specific one in a later folder.
        for (const std::string& desktop : folders.desktops) {
            files.push_back({dirs[i] + "/" + desktop + "-mimeapps.list"});
        }
        files.push_back({dirs[i] + "/mimeapps.list"});
        if (i >= configCount) {
            files.push_back({dirs[i] + "/defaults.list", true});
        }
    }
    return files;
}

} // namespace

// Reads the environment at the time of the call; later changes to it do not reach the returned
// value.
DesktopFolders DesktopFolders::fromEnvironment() {
    DesktopFolders folders;
    folders.configHome = baseFolder("XDG_CONFIG_HOME", ".config");
    folders.configDirs = absolutePaths("XDG_CONFIG_DIRS", "/etc/xdg");
    folders.dataHome = baseFolder("XDG_DATA_HOME", ".local/share");
    folders.dataDirs = absolutePaths("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
    const char* current = std::getenv("XDG_CURRENT_DESKTOP");
    for (const std::string_view part : parts(current ? current : "", ':')) {
        std::string name(part);
        for (char& c : name) {
            // The cast to unsigned char is required: std::tolower is undefined for the negative
            // values that a plain char may hold.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        // The name becomes the start of a file name in listFiles(), so one with a slash would
        // point into another folder. "GNOME:KDE" gives "gnome" and "kde", in that order of
        // preference.
        if (!name.empty() && name.find('/') == std::string::npos) {
            folders.desktops.push_back(name);
        }
    }
    return folders;
}

// `id` is only copied into the result; it is not checked against `file`.
std::optional<DesktopEntry> readDesktopEntry(const std::string& file, std::string_view id) {
    const std::optional<KeyFile> keys = readKeyFile(file);
    if (!keys) {
        return std::nullopt;
    }
    constexpr std::string_view group = "Desktop Entry";
    const std::string* type = valueOf(*keys, group, "Type");
    const std::string* hidden = valueOf(*keys, group, "Hidden");
    const std::string* exec = valueOf(*keys, group, "Exec");
    const std::string* tryExec = valueOf(*keys, group, "TryExec");
    // A missing Type is refused like a wrong one, and Hidden counts only when it is exactly
    // "true". TryExec is optional, but if present it must name an installed program.
    if (!type || *type != "Application" || (hidden && *hidden == "true") || !exec ||
        exec->empty() || (tryExec && !isInstalled(unescaped(*tryExec)))) {
        return std::nullopt;
    }
    DesktopEntry entry;
    entry.id = id;
    entry.file = file;
    // Exec has two layers of escapes. This removes the key file's layer, and splitExec() later
    // removes the quoting layer, so `"\\$x"` in the file becomes `"\$x"` here and the argument
    // `$x` there. Swapping the two would change the result.
    entry.exec = unescaped(*exec);
    if (const std::string* name = valueOf(*keys, group, "Name")) {
        entry.name = unescaped(*name);
    }
    if (const std::string* icon = valueOf(*keys, group, "Icon")) {
        entry.icon = unescaped(*icon);
    }
    // The snap key wins when both are present; an empty snap value counts as absent and lets the
    // Flatpak key be tried.
    if (const std::string* snap = valueOf(*keys, group, "X-SnapInstanceName");
        snap && !snap->empty()) {
        entry.sandboxAppId = "snap." + unescaped(*snap);
    } else if (const std::string* flatpak = valueOf(*keys, group, "X-Flatpak");
               flatpak && !flatpak->empty()) {
        entry.sandboxAppId = unescaped(*flatpak);
    }
    return entry;
}

// The type must match the key in the list files exactly; neither letter case nor a more general
// type is tried.
std::optional<DesktopEntry> defaultApplication(std::string_view mimeType,
                                               const DesktopFolders& folders) {
    const std::string type(mimeType);
    // The lists are read once and kept in order, because two passes go over them: defaults from
    // all files come before any added association, even one from a more important file.
    std::vector<std::pair<ListFile, KeyFile>> lists;
    for (const ListFile& file : listFiles(folders)) {
        if (std::optional<KeyFile> keys = readKeyFile(file.path)) {
            lists.emplace_back(file, std::move(*keys));
        }
    }
    for (const auto& [file, keys] : lists) {
        if (const std::string* ids = valueOf(keys, "Default Applications", type)) {
            // An id that is not installed or not usable does not end the search; the next id, and
            // then the next file, gets its turn. Removed associations play no part in this pass.
            for (const std::string& id : listOf(*ids)) {
                if (std::optional<DesktopEntry> entry = installedEntry(id, folders)) {
                    return entry;
                }
            }
        }
    }
    // An association removed in one file hides it in that file and in the
    // files consulted after it.
    std::set<std::string, std::less<>> removed;
    for (const auto& [file, keys] : lists) {
        if (file.legacy) {
            continue;
        }
        // Removals must be collected before this file's additions are looked at, otherwise an id
        // listed under both would still be chosen. The set is kept across files and also filters
        // the cache lookup at the end.
        if (const std::string* ids = valueOf(keys, "Removed Associations", type)) {
            for (const std::string& id : listOf(*ids)) {
                removed.insert(id);
            }
        }
        if (const std::string* ids = valueOf(keys, "Added Associations", type)) {
            for (const std::string& id : listOf(*ids)) {
                if (removed.contains(id)) {
                    continue;
                }
                if (std::optional<DesktopEntry> entry = installedEntry(id, folders)) {
                    return entry;
                }
            }
        }
    }
    // The caches are the last resort and go from the user's data folder to the shared ones. The id
    // is resolved through all folders again, so an entry in an earlier folder can stand in for the
    // one the cache was made from.
    for (const std::string& folder : applicationFolders(folders)) {
        const std::optional<KeyFile> cache = readKeyFile(folder + "/mimeinfo.cache");
        const std::string* ids = cache ? valueOf(*cache, "MIME Cache", type) : nullptr;
        if (!ids) {
            continue;
        }
        for (const std::string& id : listOf(*ids)) {
            if (removed.contains(id)) {
                continue;
            }
            if (std::optional<DesktopEntry> entry = installedEntry(id, folders)) {
                return entry;
            }
        }
    }
    return std::nullopt;
}

// An empty or blank text gives an empty list, not a failure, so callers must check for both.
std::optional<std::vector<std::string>> splitExec(std::string_view exec) {
    std::vector<std::string> arguments;
    std::string current;
    bool inArgument = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            if (inArgument) {
                arguments.push_back(std::move(current));
                current.clear();
                inArgument = false;
            }
            continue;
        }
        // Set before any character is added, so that `""` counts as an empty argument. Quoted and
        // plain parts that touch are joined: a"b c"d is the single argument "ab cd".
        inArgument = true;
        if (c != '"') {
            current += c;
            continue;
        }
        // A quoted part: up to the closing quote, with its escapes.
        bool closed = false;
        // Starts after the opening quote and stops on the closing one, which the outer loop's
        // increment then steps over.
        for (++i; i < exec.size(); ++i) {
            const char q = exec[i];
            if (q == '"') {
                closed = true;
                break;
            }
            // A backslash before any other character is kept along with it, so `"a\b"` stays a\b.
            // Outside quotes a backslash has no special meaning at all.
            if (q == '\\' && i + 1 < exec.size() &&
                std::string_view("\"`$\\").find(exec[i + 1]) != std::string_view::npos) {
                current += exec[++i];
            } else {
                current += q;
            }
        }
        if (!closed) {
            return std::nullopt;
        }
    }
    if (inArgument) {
        arguments.push_back(std::move(current));
    }
    return arguments;
}

std::string fileUri(std::string_view path) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char c : path) {
        // Without the unsigned type, a byte above 0x7F could be negative, which isalnum does not
        // allow and which would index outside `hex`. The byte 0xC3 becomes "%C3": 0xC3 >> 4 is 12,
        // 'C', and the low half is 3.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            uri += c;
        } else {
            uri += '%';
            uri += hex[byte >> 4];
            uri += hex[byte & 0x0F];
        }
    }
    return uri;
}

// The Exec text is split before the codes are filled in, and inserted text is not scanned again.
// That is why blanks, quotes or percent signs in the path can neither split the argument nor act
// as codes.
std::optional<std::vector<std::string>> commandFor(const DesktopEntry& entry,
                                                   const std::string& file) {
    const std::optional<std::vector<std::string>> arguments = splitExec(entry.exec);
    if (!arguments || arguments->empty()) {
        return std::nullopt;
    }
    std::vector<std::string> command;
    bool tookFile = false;
    for (const std::string& argument : *arguments) {
        // Codes that stand for a whole argument, or for none.
        if (argument == "%F" || argument == "%U" || argument == "%f" || argument == "%u") {
            command.push_back(argument[1] == 'u' || argument[1] == 'U' ? fileUri(file) : file);
            tookFile = true;
            continue;
        }
        // As a whole argument, %i turns into two arguments, or into none when the entry has no
        // icon.
        if (argument == "%i") {
            if (!entry.icon.empty()) {
                command.emplace_back("--icon");
                command.push_back(entry.icon);
            }
            continue;
        }
        std::string expanded;
        bool coded = false;
        for (std::size_t i = 0; i < argument.size(); ++i) {
            // A percent sign at the very end is kept as it is. Codes are consumed in pairs, so
            // "%%f" gives the literal text "%f" and does not take the file.
            if (argument[i] != '%' || i + 1 == argument.size()) {
                expanded += argument[i];
                continue;
            }
            coded = true;
            switch (argument[++i]) {
            case '%':
                expanded += '%';
                break;
            case 'f':
            case 'F':
                expanded += file;
                tookFile = true;
                break;
            case 'u':
            case 'U':
                expanded += fileUri(file);
                tookFile = true;
                break;
            case 'c':
                expanded += entry.name;
                break;
            case 'k':
                expanded += entry.file;
                break;
            default:
                // %i inside an argument, the deprecated %d %D %n %N %v %m
                // and unknown codes stand for nothing.
                break;
            }
        }
        // An argument of codes that stand for nothing is no argument.
        if (!expanded.empty() || !coded) {
            command.push_back(std::move(expanded));
        }
    }
    if (!tookFile) {
        command.push_back(file);
    }
    return command;
}

} // namespace quillora::posix
