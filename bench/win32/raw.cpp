// The floor of a Win32 window for the Windows start-up benchmark: one black
// window that paints one line of white text with GDI, no controls. Built
// with the program's manifest, as quillora.exe is.
#include "one_window.h"

namespace {

LRESULT CALLBACK proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT)
        return quillora::bench::endWithWindow(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    static const wchar_t text[] = L"Hello, world";
    TextOutW(dc, 60, 90, text, static_cast<int>(sizeof text / sizeof text[0] - 1));
    EndPaint(hwnd, &ps);
    return 0;
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    using namespace quillora::bench;
    return run(makeWindow(instance, L"Raw", proc), show);
}
