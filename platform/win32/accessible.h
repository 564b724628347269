#pragma once

#include "platform/win32/windows_api.h"

#include <string>

namespace quillora::win32 {

// Posted to an example object's window when an assistive tool presses it;
// the window opens its page as for Enter, once the tool's call has returned.
constexpr UINT pressExampleMessage = WM_APP + 1;

// The answer to WM_GETOBJECT on an example object's window: the system's
// standard object for the window (name from the window text, box, state,
// focus), as a push button whose default action "Press" posts
// pressExampleMessage, and whose description is what `describe` returns for
// the window at the time it is asked. 0 for other objects, and where the
// accessibility library cannot be loaded.
using DescribeWindow = std::wstring (*)(HWND);
LRESULT exampleObjectAccessible(HWND hwnd, WPARAM wParam, LPARAM lParam, DescribeWindow describe);

} // namespace quillora::win32
