#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillora::posix {

// The folders in which a free desktop keeps its settings and its
// applications' desktop entries, most important first.
struct DesktopFolders {
    std::string configHome;              // XDG_CONFIG_HOME, or ~/.config
    std::vector<std::string> configDirs; // XDG_CONFIG_DIRS, or /etc/xdg
    std::string dataHome;                // XDG_DATA_HOME, or ~/.local/share
    std::vector<std::string> dataDirs;   // XDG_DATA_DIRS, or /usr/local/share:/usr/share
    std::vector<std::string> desktops;   // XDG_CURRENT_DESKTOP in lower case

    // As the environment of this process says; relative paths in the
    // variables are ignored, as the desktop does.
    static DesktopFolders fromEnvironment();
};

// What the program needs of an application's desktop entry.
struct DesktopEntry {
    std::string id;   // "firefox.desktop", "kde-okular.desktop" for kde/okular.desktop
    std::string file; // the entry's full path
    std::string name;
    std::string icon;
    std::string exec; // the Exec key, with the key file's escapes resolved
    // The application's id under which a sandbox knows it: "snap.NAME" for
    // X-SnapInstanceName=NAME, APPID for X-Flatpak=APPID; empty for an
    // application that runs unconfined.
    std::string sandboxAppId;
};

// Reads the desktop entry `file` (with id `id`). Nothing for a file that is
// not a usable application entry: no [Desktop Entry] group, another Type,
// Hidden, no Exec, or a TryExec that is not installed.
std::optional<DesktopEntry> readDesktopEntry(const std::string& file, std::string_view id);

// The default application for `mimeType`, found as the desktop finds it:
// the Default Applications of the mimeapps.list files (desktop-specific
// ones first) in the config folders, then in the data folders' applications
// folders with their legacy defaults.list; failing that, the Added
// Associations of the same files, less their Removed Associations; failing
// that, the mimeinfo.cache of the data folders. The first id whose entry is
// installed and usable wins.
std::optional<DesktopEntry> defaultApplication(std::string_view mimeType,
                                               const DesktopFolders& folders);

// Splits an Exec value into its arguments by the desktop entry rules:
// arguments separated by spaces, double-quoted ones with `"`, `` ` ``, `$`
// and `\` escaped by a backslash. Nothing for an unterminated quote.
std::optional<std::vector<std::string>> splitExec(std::string_view exec);

// The command that opens `file` (a local path) with `entry`: its Exec
// arguments with the field codes filled in: %f and %F the path, %u and %U
// its file: URI, %i the icon, %c the name, %k the entry's file, %% a percent
// sign; the deprecated codes are dropped. Every byte of the path arrives
// unchanged, as one argument. When the Exec line takes no file, the path is
// added as the last argument. Nothing when the Exec line cannot be split.
std::optional<std::vector<std::string>> commandFor(const DesktopEntry& entry,
                                                   const std::string& file);

// The file: URI of an absolute path: every byte but the unreserved ones and
// '/' percent-encoded.
std::string fileUri(std::string_view path);

} // namespace quillora::posix
