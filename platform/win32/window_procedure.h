#pragma once

#include "platform/win32/gdi_painter.h"
#include "platform/win32/windows_api.h"

namespace quillora::win32 {

// The object a window was created for: handed over in CreateWindowExW's last
// argument, attached to the window on WM_NCCREATE and read back for every
// later message. Null for the messages before that, and from WM_NCDESTROY
// on: the window's last message, however it came to be destroyed, is where
// the window and its owner let go of each other (owner->attach(nullptr)),
// so that neither a later message nor an assistive tool's lookup by the
// handle finds an owner that may be gone, and the owner keeps no handle
// that may be reused.
template <typename Owner> Owner* windowOwner(HWND hwnd, UINT message, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* owner = static_cast<Owner*>(create->lpCreateParams);
        owner->attach(hwnd);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
    }
    auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (owner && message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        owner->attach(nullptr);
        return nullptr;
    }
    return owner;
}

// Answers WM_PAINT: paint(dc, client) draws the whole client area into an
// off-screen bitmap, which then goes to the window in one copy.
template <typename Paint> void paintBuffered(HWND hwnd, Paint paint) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    {
        OffscreenPaint off(dc, client.right, client.bottom);
        paint(off.dc(), client);
    }
    EndPaint(hwnd, &ps);
}

} // namespace quillora::win32
