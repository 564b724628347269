#pragma once

#include "platform/win32/gdi_fonts.h"
#include "ui/paint_ops.h"

#include "platform/win32/windows_api.h"

namespace quillora::win32 {

inline COLORREF toColorRef(ui::Colour c) { return RGB(c.red(), c.green(), c.blue()); }

// The header of a top-down 32-bit DIB section of width x height pixels: row
// 0 first in memory, each pixel one 0x00RRGGBB word.
inline BITMAPINFO topDownDibInfo(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// Carries out a paint list on a device context, in order: rectangles with
// FillRect, text lines with ExtTextOutW clipped to the label's box, pictures
// from DIB sections, and the example objects' icon through its mask (AND,
// then XOR).
void execute(HDC dc, const ui::PaintList& ops, GdiFonts& fonts);

// Paints into an off-screen bitmap of width x height pixels and copies the
// result to dc in one go, so a window never shows a half-drawn state.
class OffscreenPaint {
  public:
    OffscreenPaint(HDC target, int width, int height);
    ~OffscreenPaint();
    OffscreenPaint(const OffscreenPaint&) = delete;
    OffscreenPaint& operator=(const OffscreenPaint&) = delete;
    HDC dc() const { return dc_; }

  private:
    HDC target_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ previous_;
    int width_;
    int height_;
};

} // namespace quillora::win32
