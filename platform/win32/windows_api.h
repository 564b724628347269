#pragma once

// <windows.h> for this layer. It defines DrawText as a macro, which would
// rename the core's paint operation of that name.
#include <windows.h>
#undef DrawText
