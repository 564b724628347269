/*
 * Gives window resolution, frame size and system metrics for a given dpi, using user32 functions
 * looked up once at run time and falling back to the older calls where they are not found.
 */
#include "platform/win32/monitor_dpi.h"

#include "platform/win32/system_library.h"

namespace quillora::win32 {
namespace {

struct DpiCalls {
    using GetDpiForWindow = UINT(WINAPI*)(HWND);
    using AdjustWindowRectExForDpi = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    using GetSystemMetricsForDpi = int(WINAPI*)(int, UINT);

    // Must stay the first member: the lookups below run in declaration order and use it.
    SystemLibrary user32{L"user32.dll"};
    GetDpiForWindow dpiForWindow = user32.find<GetDpiForWindow>("GetDpiForWindow");
    AdjustWindowRectExForDpi adjustForDpi =
        user32.find<AdjustWindowRectExForDpi>("AdjustWindowRectExForDpi");
    GetSystemMetricsForDpi metricsForDpi =
        user32.find<GetSystemMetricsForDpi>("GetSystemMetricsForDpi");
};

const DpiCalls& calls() {
    static const DpiCalls found;
    return found;
}

} // namespace

int windowDpi(HWND window, int fallback) {
    const UINT dpi = calls().dpiForWindow ? calls().dpiForWindow(window) : 0;
    // GetDpiForWindow returns 0 for an invalid window, which gives the fallback just as a missing
    // function does.
    return dpi > 0 ? static_cast<int>(dpi) : fallback;
}

void adjustWindowRect(RECT& rect, DWORD style, bool menu, int dpi) {
    // A failed call also goes on to the older function, which takes no dpi.
    if (calls().adjustForDpi && calls().adjustForDpi(&rect, style, menu, 0, static_cast<UINT>(dpi)))
        return;
    AdjustWindowRectEx(&rect, style, menu, 0);
}

int systemMetric(int index, int dpi) {
    if (calls().metricsForDpi)
        return calls().metricsForDpi(index, static_cast<UINT>(dpi));
    return GetSystemMetrics(index);
}

} // namespace quillora::win32
