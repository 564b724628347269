#pragma once

namespace quillora::win32 {

// Joins the calling thread to a single-threaded apartment the first time any
// part of this layer needs COM (the shell's open verb, the accessibility
// objects), and leaves it when the program ends. ole32 is loaded then, not at
// start-up. False where the thread could not join (COM may still serve it,
// as in a thread that is in a multi-threaded apartment already).
bool joinComApartment();

} // namespace quillora::win32
