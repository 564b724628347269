#pragma once

#include "platform/win32/gdi_painter.h"
#include "platform/win32/windows_api.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace quillora::testing {

// A 32-bit top-down DIB to paint on and read back.
class Surface {
  public:
    Surface(int width, int height) : width_(width), height_(height) {
        const BITMAPINFO info = win32::topDownDibInfo(width, height);
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_),
                                   nullptr, 0);
        previous_ = SelectObject(dc_, bitmap_);
    }
    ~Surface() {
        // GDI does not delete a bitmap that is still selected, so the old one goes back first.
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }
    // 0xRRGGBB of a pixel.
    std::uint32_t at(int x, int y) const {
        // GDI may batch drawing calls; without the flush the memory could lack the latest
        // painting.
        GdiFlush();
        return bits_[y * width_ + x] & 0xFFFFFF;
    }
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    int width_, height_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ previous_;
    std::uint32_t* bits_ = nullptr;
};

// What part of a window shows now, read back from the screen once every
// paint that was due is done: `r` in the client area's coordinates, or with
// `frame` in the whole window's (its frame and menu bar).
inline std::unique_ptr<Surface> grab(HWND hwnd, const RECT& r, bool frame = false) {
    RedrawWindow(GetAncestor(hwnd, GA_ROOT), nullptr, nullptr,
                 RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    auto s = std::make_unique<Surface>(r.right - r.left, r.bottom - r.top);
    HDC dc = frame ? GetWindowDC(hwnd) : GetDC(hwnd);
    BitBlt(s->dc(), 0, 0, s->width(), s->height(), dc, r.left, r.top, SRCCOPY);
    ReleaseDC(hwnd, dc);
    return s;
}

// The whole client area as it shows now.
inline std::unique_ptr<Surface> shot(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    return grab(hwnd, r);
}

// How many pixels differ where both surfaces have them.
inline int differingPixels(const Surface& a, const Surface& b) {
    int n = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            n += a.at(x, y) != b.at(x, y);
    return n;
}

} // namespace quillora::testing
