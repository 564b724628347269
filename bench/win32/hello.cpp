// The baseline of the Windows start-up benchmark: what a plain Win32 program
// costs that opens one black window with one push button and nothing else.
#include <windows.h>

namespace {

// Destroying the window sends WM_DESTROY back into this procedure, and the quit message posted
// there ends the loop in WinMain.
LRESULT CALLBACK proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        DestroyWindow(hwnd);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = L"Hello";
    RegisterClassExW(&wc);
    RECT frame{76, 120, 76 + 556, 120 + 448};
    // Grows the 556 x 448 client area by frame and title bar; left and top move outwards, so the
    // client area itself starts at 76, 120.
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    HWND hwnd = CreateWindowExW(0, L"Hello", L"Hello", WS_OVERLAPPEDWINDOW, frame.left, frame.top,
                                frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                nullptr, instance, nullptr);
    // For a child window the menu argument carries the control id, here 100.
    CreateWindowExW(0, L"BUTTON", L"Hello", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 56, 384, 129, 33,
                    hwnd, reinterpret_cast<HMENU>(100), instance, nullptr);
    ShowWindow(hwnd, show);
    // Paints now instead of waiting for the loop to fetch WM_PAINT.
    UpdateWindow(hwnd);
    MSG msg;
    // GetMessageW returns 0 for WM_QUIT and -1 on failure; both end the loop.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
