#pragma once

#include "platform/win32/windows_api.h"

#include <oleacc.h>

#include <string>

namespace quillora::win32 {

// The accessibility library's functions this layer calls. The library and
// COM are loaded when a tool first asks, not at start-up: most runs have no
// such tool.
struct AccessibleLibrary {
    decltype(&CreateStdAccessibleObject) createStandard = nullptr;
    decltype(&AccessibleObjectFromWindow) fromWindow = nullptr;
    decltype(&LresultFromObject) toResult = nullptr;
    decltype(&SysAllocString) allocString = nullptr;
};

// The library, loaded at the first call; a function it lacks is null.
const AccessibleLibrary& accessibleLibrary();
// Whether every function of the library was found.
bool accessibleLibraryLoaded();

// Hands a text to a tool as a new string: S_FALSE and null for an empty one.
HRESULT putString(const std::wstring& text, BSTR* out);

} // namespace quillora::win32
