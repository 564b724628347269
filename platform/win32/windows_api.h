#pragma once

// <windows.h> for this layer, with the definitions its CMake target sets.
#include <windows.h>
