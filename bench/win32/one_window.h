#pragma once

// What the two Win32 floors of the Windows start-up benchmark (hello.cpp,
// raw.cpp) share: one black window with the welcome window's client area,
// 556 x 448 at (76, 120), whose end ends the program, and its message loop.
#include <windows.h>

namespace quillora::bench {

// Ends the program when the window goes; all else as Windows does it.
inline LRESULT CALLBACK endWithWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Registers the window class `name` with `proc` and makes the window, not
// shown yet.
inline HWND makeWindow(HINSTANCE instance, const wchar_t* name, WNDPROC proc) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = name;
    RegisterClassExW(&wc);
    RECT frame{76, 120, 76 + 556, 120 + 448};
    AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
    return CreateWindowExW(0, name, L"Hello", WS_OVERLAPPEDWINDOW, frame.left, frame.top,
                           frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                           instance, nullptr);
}

// Shows the window, paints it at once, and runs the messages until it goes.
inline int run(HWND hwnd, int show) {
    ShowWindow(hwnd, show);
    UpdateWindow(hwnd);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}

} // namespace quillora::bench
