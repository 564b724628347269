// The program's loader of its Wayland module, built as the installed
// program has it (the install folder given by the build, nothing beside the
// program): prints the path of the module it loaded, or nothing, and
// whether the module has the activation entry.
#include "platform/qt/wayland_module.h"

#include <cstdio>

#include <dlfcn.h>
#include <link.h>

int main() {
    void* module = quillora::qt::loadWaylandModule();
    if (!module)
        return 0;
    link_map* map = nullptr;
    if (::dlinfo(module, RTLD_DI_LINKMAP, &map) != 0 || !map)
        return 1;
    const bool entry = ::dlsym(module, "quillora_wayland_activation") != nullptr;
    std::printf("%s %s\n", map->l_name, entry ? "entry" : "no-entry");
    return 0;
}
