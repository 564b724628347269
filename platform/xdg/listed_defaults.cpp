/*
 * Collects default application ids from key files, folder by folder, into one shared vector. Each
 * step appends only ids not yet in it, so the order in which the files are read decides the
 * precedence. Nothing is cached: every call parses the lists again.
 */
#include "platform/xdg/listed_defaults.h"

#include <glib.h>

#include <algorithm>

namespace quillora::xdg {

namespace {

void addDefaults(const std::string& list, const char* type, std::vector<std::string>& ids) {
    GKeyFile* keys = g_key_file_new();
    if (g_key_file_load_from_file(keys, list.c_str(), G_KEY_FILE_NONE, nullptr)) {
        gchar** values =
            g_key_file_get_string_list(keys, "Default Applications", type, nullptr, nullptr);
        // The array is null when the file lacks the group or the key, hence the test on `values`.
        // With a;b;;a the empty item and the second a are dropped, which leaves a, b.
        for (gchar** value = values; value && *value; ++value) {
            if (**value && std::find(ids.begin(), ids.end(), *value) == ids.end()) {
                ids.emplace_back(*value);
            }
        }
        g_strfreev(values);
    }
    g_key_file_free(keys);
}

void addFolder(const std::string& dir, const SettingsFolders& folders, bool legacy,
               const char* type, std::vector<std::string>& ids) {
    for (const std::string& desktop : folders.desktops) {
        addDefaults(dir + "/" + desktop + "-mimeapps.list", type, ids);
    }
    addDefaults(dir + "/mimeapps.list", type, ids);
    if (legacy) {
        addDefaults(dir + "/defaults.list", type, ids);
    }
}

} // namespace

std::vector<std::string> listedDefaults(const SettingsFolders& folders, const char* type) {
    std::vector<std::string> ids;
    for (const std::string& dir : folders.configDirs) {
        addFolder(dir, folders, false, type, ids);
    }
    for (const std::string& dir : folders.dataDirs) {
        addFolder(dir + "/applications", folders, true, type, ids);
    }
    return ids;
}

} // namespace quillora::xdg
