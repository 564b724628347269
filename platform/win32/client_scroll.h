#pragma once

#include "ui/units.h"

#include "platform/win32/windows_api.h"

namespace quillora::win32 {

// The scrolling of a form window's client area where the window is cut to
// its screen and has scroll bars: by the bars, by the wheel and the tilt
// wheel, and by the keys the window hands it. The child windows move with
// the content.
class ClientScroll {
  public:
    // `window` is the form's handle, null before it is made and once it is
    // destroyed.
    explicit ClientScroll(const HWND& window) : window_(window) {}

    // The described client area and one line's step, in pixels.
    void setContent(SIZE content, int line) {
        content_ = content;
        line_ = line;
    }
    // Whether the window has scroll bars at all.
    bool scrolls() const;
    // The described point at the client area's top-left corner.
    POINT at() const { return at_; }

    // The bars after the window's size changed; shows as much as fits.
    void updateBars();
    void scrollTo(int x, int y);
    // WM_VSCROLL (SB_VERT) and WM_HSCROLL (SB_HORZ).
    void bar(int which, WPARAM request);
    // WM_MOUSEWHEEL (SB_VERT) and WM_MOUSEHWHEEL (SB_HORZ): false where the
    // window does not scroll that way.
    bool wheel(int which, int delta);
    // The arrow keys, Page Up, Page Down, Home and End: false for any other
    // key, and where the window does not scroll.
    bool key(WPARAM virtualKey);
    // Scrolls the least that shows the whole box, where it can.
    void show(const ui::Rect& box);

  private:
    bool has(int which) const;
    SIZE page() const;
    void scrollAlong(int which, int to);

    const HWND& window_;
    SIZE content_{};
    int line_ = 16;
    POINT at_{0, 0};
    // What the wheels turned that did not yet make a whole pixel, in
    // WHEEL_DELTA parts of a pixel, kept between messages.
    int wheelRest_[2] = {0, 0};
};

} // namespace quillora::win32
