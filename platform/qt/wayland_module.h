#pragma once

namespace quillora::qt {

// Loads the program's Wayland module (wayland_activation.h) and returns its
// handle, or null where it cannot be loaded. An installed program takes it
// only from the library folder it was installed with, never from a folder
// beside itself: a copy of the program in a folder others can write to
// would load whatever module lay there. A build made for tests looks beside
// the program first, where the build and the tests put it.
void* loadWaylandModule();

} // namespace quillora::qt
