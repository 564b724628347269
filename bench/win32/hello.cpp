// The baseline of the Windows start-up benchmark: what a plain Win32 program
// costs that opens one black window with one push button and nothing else.
#include "one_window.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    using namespace quillora::bench;
    HWND hwnd = makeWindow(instance, L"Hello", endWithWindow);
    CreateWindowExW(0, L"BUTTON", L"Hello", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 56, 384, 129, 33,
                    hwnd, reinterpret_cast<HMENU>(100), instance, nullptr);
    return run(hwnd, show);
}
