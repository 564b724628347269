#include "platform/win32/client_scroll.h"

#include <algorithm>
#include <climits>

namespace quillora::win32 {

namespace {

LONG barStyle(int which) { return which == SB_VERT ? WS_VSCROLL : WS_HSCROLL; }

// How many lines one notch of the wheel scrolls, as the user set it;
// UINT_MAX (WHEEL_PAGESCROLL) for a page.
UINT linesPerNotch(int which) {
    UINT lines = 3;
    SystemParametersInfoW(which == SB_VERT ? SPI_GETWHEELSCROLLLINES : SPI_GETWHEELSCROLLCHARS, 0,
                          &lines, 0);
    return lines;
}

} // namespace

bool ClientScroll::has(int which) const {
    return window_ && (GetWindowLongW(window_, GWL_STYLE) & barStyle(which));
}

bool ClientScroll::scrolls() const { return has(SB_VERT) || has(SB_HORZ); }

SIZE ClientScroll::page() const {
    RECT client{};
    GetClientRect(window_, &client);
    return {client.right, client.bottom};
}

void ClientScroll::updateBars() {
    if (!scrolls())
        return;
    const SIZE shown = page();
    for (const int which : {SB_HORZ, SB_VERT}) {
        if (!has(which))
            continue;
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        info.nMax = (which == SB_VERT ? content_.cy : content_.cx) - 1;
        info.nPage = static_cast<UINT>(which == SB_VERT ? shown.cy : shown.cx);
        info.nPos = which == SB_VERT ? at_.y : at_.x;
        SetScrollInfo(window_, which, &info, TRUE);
    }
    // A window made larger shows more of its content, from where it is.
    scrollTo(at_.x, at_.y);
}

void ClientScroll::scrollTo(int x, int y) {
    if (!window_)
        return;
    const SIZE shown = page();
    x = std::clamp(x, 0, std::max(0, static_cast<int>(content_.cx - shown.cx)));
    y = std::clamp(y, 0, std::max(0, static_cast<int>(content_.cy - shown.cy)));
    if (x == at_.x && y == at_.y)
        return;
    // The child windows move with the content; the client area and they
    // are painted afresh, all of them.
    ScrollWindowEx(window_, at_.x - x, at_.y - y, nullptr, nullptr, nullptr, nullptr,
                   SW_SCROLLCHILDREN);
    at_ = POINT{x, y};
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    if (has(SB_HORZ))
        SetScrollPos(window_, SB_HORZ, x, TRUE);
    if (has(SB_VERT))
        SetScrollPos(window_, SB_VERT, y, TRUE);
}

void ClientScroll::scrollAlong(int which, int to) {
    if (which == SB_VERT)
        scrollTo(at_.x, to);
    else
        scrollTo(to, at_.y);
}

void ClientScroll::bar(int which, WPARAM request) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    if (!has(which) || !GetScrollInfo(window_, which, &info))
        return;
    int to = info.nPos;
    switch (LOWORD(request)) {
    case SB_LINEUP:
        to -= line_;
        break;
    case SB_LINEDOWN:
        to += line_;
        break;
    case SB_PAGEUP:
        to -= static_cast<int>(info.nPage);
        break;
    case SB_PAGEDOWN:
        to += static_cast<int>(info.nPage);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        to = info.nTrackPos;
        break;
    case SB_TOP:
        to = 0;
        break;
    case SB_BOTTOM:
        to = info.nMax;
        break;
    default:
        return;
    }
    scrollAlong(which, to);
}

bool ClientScroll::wheel(int which, int delta) {
    if (!has(which))
        return false;
    // A fine wheel or a touchpad sends parts of a notch: they add up
    // between messages, so that every movement counts, and turning back
    // starts afresh.
    int& rest = wheelRest_[which == SB_VERT ? 1 : 0];
    if ((rest < 0) != (delta < 0))
        rest = 0;
    const UINT lines = linesPerNotch(which);
    const SIZE shown = page();
    const int notch = lines == WHEEL_PAGESCROLL
                          ? static_cast<int>(which == SB_VERT ? shown.cy : shown.cx)
                          : static_cast<int>(std::min<UINT>(lines, INT_MAX / 4096)) * line_;
    // In 64 bits: many lines per notch times a fast wheel's delta pass what
    // an int holds.
    const long long moved = rest + static_cast<long long>(delta) * notch;
    const long long pixels = moved / WHEEL_DELTA;
    rest = static_cast<int>(moved - pixels * WHEEL_DELTA);
    // Never farther than the whole content, either way.
    const long long most = std::max(content_.cx, content_.cy);
    const int step = static_cast<int>(std::clamp(pixels, -most, most));
    // The wheel turned away from the user sends a positive delta, which
    // goes up the page; the wheel tilted to the right does, which goes
    // right.
    const int at = which == SB_VERT ? at_.y - step : at_.x + step;
    scrollAlong(which, at);
    return true;
}

bool ClientScroll::key(WPARAM virtualKey) {
    if (!scrolls())
        return false;
    const int along = has(SB_VERT) ? SB_VERT : SB_HORZ;
    switch (virtualKey) {
    case VK_UP:
    case VK_DOWN:
        if (has(SB_VERT))
            bar(SB_VERT, virtualKey == VK_UP ? SB_LINEUP : SB_LINEDOWN);
        return true;
    case VK_LEFT:
    case VK_RIGHT:
        if (has(SB_HORZ))
            bar(SB_HORZ, virtualKey == VK_LEFT ? SB_LINEUP : SB_LINEDOWN);
        return true;
    case VK_PRIOR:
        bar(along, SB_PAGEUP);
        return true;
    case VK_NEXT:
        bar(along, SB_PAGEDOWN);
        return true;
    case VK_HOME:
        bar(along, SB_TOP);
        return true;
    case VK_END:
        bar(along, SB_BOTTOM);
        return true;
    default:
        return false;
    }
}

void ClientScroll::show(const ui::Rect& box) {
    if (!scrolls())
        return;
    const SIZE shown = page();
    // The least scrolling that shows it.
    const auto along = [](int at, int start, int length, int visible) {
        if (start < at)
            return start;
        if (start + length > at + visible)
            return std::min(start, start + length - visible);
        return at;
    };
    scrollTo(along(at_.x, box.x, box.width, shown.cx), along(at_.y, box.y, box.height, shown.cy));
}

} // namespace quillora::win32
