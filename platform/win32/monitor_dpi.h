#pragma once

#include "platform/win32/windows_api.h"

namespace quillora::win32 {

// The per-monitor calls of Windows 10 (version 1607 on), looked up in
// user32 at run time so that the program still starts on the older Windows
// its manifest lists; where one is missing, the system-wide call serves,
// at the system's resolution.

// The resolution of the monitor the window is on, or `fallback`.
int windowDpi(HWND window, int fallback);

// AdjustWindowRectEx for a frame at `dpi`.
void adjustWindowRect(RECT& rect, DWORD style, bool menu, int dpi);

// GetSystemMetrics at `dpi`.
int systemMetric(int index, int dpi);

} // namespace quillora::win32
