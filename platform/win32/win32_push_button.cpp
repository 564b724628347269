#include "platform/win32/win32_push_button.h"

#include "platform/win32/gdi_painter.h"
#include "platform/win32/win32_form_window.h"
#include "platform/win32/win32_window_system.h"

#include <commctrl.h>

namespace quillora::win32 {

namespace {

// The cue once more over what the button drew straight to the screen,
// outside WM_PAINT, as it does when it is pressed, released or changed.
void redrawCue(FormWindow& form, HWND button, std::size_t control) {
    HDC dc = GetDC(button);
    RECT client;
    GetClientRect(button, &client);
    form.drawFocusCue(dc, client, control);
    ReleaseDC(button, dc);
}

LRESULT CALLBACK buttonProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                 UINT_PTR control, DWORD_PTR data) {
    FormWindow& form = *reinterpret_cast<FormWindow*>(data);
    switch (message) {
    case WM_SETFOCUS:
        // The button would draw the system's dotted focus rectangle from now
        // on; the focus is the window manager's all the same.
        return 0;
    case WM_PAINT: {
        // The button draws into an off-screen bitmap, the cue goes over it,
        // and the whole goes to the screen at once.
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        {
            OffscreenPaint off(dc, client.right, client.bottom);
            DefSubclassProc(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(off.dc()),
                            PRF_CLIENT | PRF_ERASEBKGND);
            form.drawFocusCue(off.dc(), client, control);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        form.pointerPressed();
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(hwnd, buttonProcedure, control);
        break;
    default:
        break;
    }
    const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
    switch (message) {
    case BM_SETSTATE:
    case WM_KEYUP:
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
    case WM_ENABLE:
    case WM_SETTEXT:
    case WM_UPDATEUISTATE:
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
        redrawCue(form, hwnd, control);
        break;
    default:
        break;
    }
    return result;
}

} // namespace

HWND createPushButton(FormWindow& form, std::size_t control, const ui::Rect& box, int id,
                      const std::wstring& caption) {
    Win32WindowSystem& windowSystem = form.windowSystem();
    HWND button = CreateWindowExW(
        0, L"BUTTON", caption.c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_PUSHBUTTON,
        box.x, box.y, box.width, box.height, form.hwnd(),
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), windowSystem.instance(), nullptr);
    if (!button)
        return nullptr;
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(windowSystem.buttonFont(form.dpi())),
                 FALSE);
    SetWindowSubclass(button, buttonProcedure, control, reinterpret_cast<DWORD_PTR>(&form));
    return button;
}

} // namespace quillora::win32
