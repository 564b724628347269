/*
 * Tries dlopen on a few paths put together from build macros; the first handle obtained ends the
 * search, and the last attempt's result, null included, goes to the caller.
 */
#include "platform/qt/wayland_module.h"

#include <dlfcn.h>

#ifdef QUILLORA_WAYLAND_MODULE_BESIDE_PROGRAM
#include <string>
#include <string_view>

#include <unistd.h>
#endif

namespace quillora::qt {
namespace {

// RTLD_NOW makes an unresolved symbol fail here, not at a later call, so the next path still gets
// its turn.
void* load(const char* path) { return ::dlopen(path, RTLD_NOW | RTLD_LOCAL); }

#ifdef QUILLORA_WAYLAND_MODULE_BESIDE_PROGRAM
// The module in the running program's own folder, where one lies.
void* besideProgram() {
    char self[4096] = {};
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    // readlink adds no terminator, so its count sets the length; a failure (-1) gives an empty
    // path, hence no slash and null.
    const std::string_view path(self, length > 0 ? static_cast<std::size_t>(length) : 0);
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return nullptr;
    return load((std::string(path.substr(0, slash + 1)) + QUILLORA_WAYLAND_MODULE).c_str());
}
#endif

} // namespace

void* loadWaylandModule() {
#ifdef QUILLORA_WAYLAND_MODULE_BESIDE_PROGRAM
    if (void* module = besideProgram())
        return module;
#endif
#ifdef QUILLORA_WAYLAND_MODULE_BUILD_DIR
    if (void* module = load(QUILLORA_WAYLAND_MODULE_BUILD_DIR "/" QUILLORA_WAYLAND_MODULE))
        return module;
#endif
    return load(QUILLORA_WAYLAND_MODULE_DIR "/" QUILLORA_WAYLAND_MODULE);
}

} // namespace quillora::qt
