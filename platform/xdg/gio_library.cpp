#include "platform/xdg/gio_library.h"

#include <mutex>

#include <dlfcn.h>

namespace quillora::xdg {

namespace {

// The library with every function found, or nothing.
std::unique_ptr<GioLibrary> load() {
    // GIO needs GObject and GModule: the loader brings them in with it, and
    // looking a name up in GIO's handle searches them too.
    void* handle = ::dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    auto library = std::make_unique<GioLibrary>();
    bool complete = true;
#define QUILLORA_GIO_LOAD(name)                                                                    \
    library->name = reinterpret_cast<decltype(library->name)>(::dlsym(handle, #name));             \
    complete = complete && library->name != nullptr;
    QUILLORA_GIO_FUNCTIONS(QUILLORA_GIO_LOAD)
#undef QUILLORA_GIO_LOAD
    // The handle stays open for the process's life: GIO keeps threads,
    // types and caches that an unload would pull from under them.
    return complete ? std::move(library) : nullptr;
}

} // namespace

const GioLibrary* gio() {
    static std::once_flag once;
    // Kept, like the handle, until the process ends: a thread of GIO's own
    // may still call back into it while the program exits.
    static const GioLibrary* library = nullptr;
    std::call_once(once, [] { library = load().release(); });
    return library;
}

const GioLibrary* gioIfLoaded() {
    // RTLD_NOLOAD finds a library that is mapped and never maps one.
    if (!::dlopen("libgio-2.0.so.0", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD))
        return nullptr;
    return gio();
}

} // namespace quillora::xdg
