#pragma once

namespace quillora::qt {

// Loads the program's Wayland module (wayland_activation.h) and returns its
// handle, or null where it cannot be loaded. An installed program takes it
// only from the library folder it was installed with, never from a folder
// beside itself: a copy of the program in a folder others can write to
// would load whatever module lay there. A build that is not a package's
// takes it first from the folder it was built in, by that folder's whole
// path, so `tools/run`'s program has it before any install; a build made
// for tests looks beside the program before that, where the tests put it
// beside the copies of the program they run.
void* loadWaylandModule();

} // namespace quillora::qt
