/*
 * Shows a control's notice through two tooltip windows with one owner: tip_ answers the resting
 * pointer by itself, while shown_ is activated, placed and timed here. Setting a text creates both
 * windows if needed, registers the control with tip_, then copies the text for show, which swaps
 * the tool in shown_ and starts a timer on the owner. The owner's window procedure has to answer
 * that timer by calling hide.
 */
#include "platform/win32/notice_tip.h"

#include "platform/win32/gdi_painter.h"
#include "ui/placement.h"
#include "ui/units.h"

#include <commctrl.h>

namespace quillora::win32 {

namespace {

HWND makeTooltip(HWND owner, HINSTANCE instance, int dpi) {
    // The tooltip class is registered on the first notice, not at start-up.
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    HWND tip =
        CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                        WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, instance, nullptr);
    // Wrapped to the core's width, as on Linux.
    SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, ui::twipsToPixels(ui::noticeWidthTwips, dpi));
    return tip;
}

// A tooltip finds a tool by hwnd and uId, so an entry built with other flags or text still names
// the same tool for deletion. The entry points into text, which must outlive the message it is
// sent with.
TOOLINFOW tool(HWND owner, HWND control, UINT flags, HINSTANCE instance, std::wstring& text) {
    TOOLINFOW t{};
    t.cbSize = sizeof t;
    t.uFlags = TTF_IDISHWND | flags;
    t.hwnd = owner;
    t.uId = reinterpret_cast<UINT_PTR>(control);
    t.hinst = instance;
    t.lpszText = text.data();
    return t;
}

} // namespace

void NoticeTip::setColours(const ui::SystemColours& colours) {
    const auto shown = [&](ui::ColourUse use, int own) {
        return colours.highContrast ? toColorRef(ui::shownColour({}, use, colours))
                                    : GetSysColor(own);
    };
    const COLORREF back = shown(ui::ColourUse::NoticeBackground, COLOR_INFOBK);
    const COLORREF text = shown(ui::ColourUse::NoticeText, COLOR_INFOTEXT);
    for (HWND tip : {tip_, shown_}) {
        if (!tip)
            continue;
        SendMessageW(tip, TTM_SETTIPBKCOLOR, back, 0);
        SendMessageW(tip, TTM_SETTIPTEXTCOLOR, text, 0);
    }
}

void NoticeTip::setDpi(int dpi) {
    for (HWND tip : {tip_, shown_})
        if (tip)
            SendMessageW(tip, TTM_SETMAXTIPWIDTH, 0, ui::twipsToPixels(ui::noticeWidthTwips, dpi));
}

void NoticeTip::set(HWND owner, HWND control, std::wstring text, HINSTANCE instance, int dpi,
                    const ui::SystemColours& colours) {
    owner_ = owner;
    if (!tip_) {
        tip_ = makeTooltip(owner, instance, dpi);
        shown_ = makeTooltip(owner, instance, dpi);
        setColours(colours);
    }
    // Map elements stay in place as others are added, so the text given to tip_ for one control
    // survives a notice for another.
    std::wstring& kept = texts_[control];
    kept = std::move(text);
    TOOLINFOW hover = tool(owner, control, TTF_SUBCLASS, instance, kept);
    // Removed before it is added, so a second notice for a control replaces the first; an empty
    // text stops after the removal.
    SendMessageW(tip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&hover));
    if (kept.empty()) {
        hide();
        return;
    }
    SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&hover));
    shownText_ = kept;
    show(control, instance);
}

void NoticeTip::show(HWND control, HINSTANCE instance) {
    hide();
    TOOLINFOW shown = tool(owner_, control, TTF_TRACK | TTF_ABSOLUTE, instance, shownText_);
    // shown_ carries one tool at a time: the previous control's goes before the new one is added,
    // even when both are the same control.
    if (shownControl_) {
        TOOLINFOW old = tool(owner_, shownControl_, 0, instance, shownText_);
        SendMessageW(shown_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&old));
    }
    shownControl_ = control;
    SendMessageW(shown_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&shown));
    SendMessageW(shown_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&shown));
    // Under the control, or above it, and on the screen's work area; placed
    // once the tooltip has taken its size, and by its window rectangle,
    // which is where the tooltip draws its frame.
    RECT tip, box;
    GetWindowRect(shown_, &tip);
    GetWindowRect(control, &box);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(control, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    // ui::Rect takes a width and height, so edges are subtracted: a control from 100 to 180 across
    // is 80 wide.
    const ui::Rect at =
        ui::placeNotice({box.left, box.top, box.right - box.left, box.bottom - box.top},
                        tip.right - tip.left, tip.bottom - tip.top,
                        {work.left, work.top, work.right - work.left, work.bottom - work.top});
    SendMessageW(shown_, TTM_TRACKPOSITION, 0, MAKELPARAM(at.x, at.y));
    SetWindowPos(shown_, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    SetTimer(owner_, timer, static_cast<UINT>(ui::noticeShownMs), nullptr);
}

void NoticeTip::hide() {
    if (!shown_)
        return;
    KillTimer(owner_, timer);
    if (!shownControl_)
        return;
    // Deactivated but not deleted: shownControl_ stays set so that the next show can remove its
    // tool.
    TOOLINFOW t = tool(owner_, shownControl_, 0, nullptr, shownText_);
    SendMessageW(shown_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&t));
}

} // namespace quillora::win32
