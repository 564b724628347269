#pragma once

#include "platform/xdg/settings_guard.h"

#include <string>
#include <vector>

namespace quillora::xdg {

// The desktop ids that the lists of `folders` name as the default for the
// MIME type `type`, in the order the lookup tries them: the config folders,
// then the applications folders; in each the desktop-specific lists first,
// then mimeapps.list, then the legacy defaults.list. Each id once. Reads
// the lists: call it only once settingsAreReadable() passed them.
std::vector<std::string> listedDefaults(const SettingsFolders& folders, const char* type);

} // namespace quillora::xdg
