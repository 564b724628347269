#include "platform/win32/notice_tip.h"

#include <commctrl.h>

namespace quillora::win32 {

void NoticeTip::set(HWND owner, HWND control, std::wstring text, HINSTANCE instance, int dpi) {
    if (!tip_) {
        // The tooltip class is registered on the first notice, not at start-up.
        const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
        InitCommonControlsEx(&controls);
        tip_ =
            CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                            WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, instance, nullptr);
        SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, MulDiv(300, dpi, 96));
    }
    std::wstring& kept = texts_[control];
    kept = std::move(text);
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = owner;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.hinst = instance;
    tool.lpszText = kept.data();
    SendMessageW(tip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    if (!kept.empty())
        SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

} // namespace quillora::win32
