/*
 * Tests paint through the device context and read colours back from the same pixel memory, with no
 * window involved.
 */
#pragma once

#include "platform/win32/gdi_painter.h"
#include "platform/win32/windows_api.h"

#include <cstdint>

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

} // namespace quillora::testing
