/*
 * Draws a paint list with GDI by passing each operation, in list order, to the Executor overload
 * for its type, so later operations cover earlier ones. Pictures and the masked icon become DIB
 * sections on first use and stay in function-local statics for later paints. Selected objects and
 * the clip region are put back after an operation, so none of them limits the next. OffscreenPaint
 * provides a memory DC to draw on and copies it to the target when it is destroyed.
 */
#include "platform/win32/gdi_painter.h"

#include "art/pictures.h"
#include "platform/win32/text_conversion.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

namespace quillora::win32 {
namespace {

// A top-down 32-bit DIB section holding the given 0x00RRGGBB words, which is
// the byte order (blue, green, red, unused) that GDI keeps.
HBITMAP makeDib(int width, int height, std::span<const std::uint32_t> pixels) {
    const BITMAPINFO info = topDownDibInfo(width, height);
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // The copy is bounded by the span alone, so pixels must hold no more than width * height
    // words. A failed creation copies nothing and returns null.
    if (dib && bits)
        std::copy(pixels.begin(), pixels.end(), static_cast<std::uint32_t*>(bits));
    return dib;
}

// A picture with transparent pixels keeps its alpha, premultiplied, for
// GdiAlphaBlend; an opaque one is copied as it is.
struct PictureBitmap {
    HBITMAP bitmap = nullptr;
    int width = 0;
    int height = 0;
    bool transparent = false;
};

const PictureBitmap& pictureBitmap(art::PictureId id) {
    // The array is sized by WebPageIcon, so that has to stay the highest id; a higher one would
    // index past the end.
    static std::array<PictureBitmap, static_cast<std::size_t>(art::PictureId::WebPageIcon) + 1>
        cache;
    PictureBitmap& slot = cache[static_cast<std::size_t>(id)];
    // A bitmap that could not be made leaves its slot null, so the next call tries again.
    if (slot.bitmap)
        return slot;
    // The pixels are premultiplied already, as GdiAlphaBlend takes them.
    const art::Image& image = art::image(id);
    // One pixel that is not fully opaque is enough: 0x80402010 has alpha 0x80, so the whole
    // picture is then blended.
    slot.transparent = std::any_of(image.pixels.begin(), image.pixels.end(),
                                   [](std::uint32_t p) { return (p >> 24) != 0xFF; });
    slot.bitmap = makeDib(image.width, image.height, image.pixels);
    slot.width = image.width;
    slot.height = image.height;
    return slot;
}

struct MaskedIconBitmaps {
    HBITMAP andMask = nullptr; // white where the background stays
    HBITMAP xorColour = nullptr;
    int width = 0;
    int height = 0;
};

const MaskedIconBitmaps& maskedIcon() {
    static const MaskedIconBitmaps bitmaps = [] {
        const art::MaskedImage& icon = art::webPageIcon();
        const auto n = static_cast<std::size_t>(icon.width * icon.height);
        std::vector<std::uint32_t> mask(n), colour(n);
        for (std::size_t i = 0; i < n; ++i) {
            mask[i] = icon.andMask[i] ? 0x00FFFFFFu : 0u;
            colour[i] = icon.xorColour[i] & 0x00FFFFFFu;
        }
        return MaskedIconBitmaps{makeDib(icon.width, icon.height, mask),
                                 makeDib(icon.width, icon.height, colour), icon.width, icon.height};
    }();
    return bitmaps;
}

// Draws a bitmap with its top-left corner at origin through a raster
// operation, limited to clip.
void blit(HDC dc, HBITMAP bitmap, int width, int height, ui::Point origin, const ui::Rect& clip,
          DWORD rop) {
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(source, bitmap);
    const int saved = SaveDC(dc);
    // This narrows the clip that dc already has. Without the save and restore around it, later
    // operations would be cut to this box as well.
    IntersectClipRect(dc, clip.x, clip.y, clip.right(), clip.bottom());
    BitBlt(dc, origin.x, origin.y, width, height, source, 0, 0, rop);
    RestoreDC(dc, saved);
    // A bitmap can be selected into only one DC at a time, and these are cached for the next
    // paint, so it has to be released here.
    SelectObject(source, previous);
    DeleteDC(source);
}

struct Executor {
    HDC dc;
    GdiFonts& fonts;

    void operator()(const ui::FillRect& op) const {
        const RECT r{op.rect.x, op.rect.y, op.rect.right(), op.rect.bottom()};
        SetDCBrushColor(dc, toColorRef(op.colour));
        // The stock DC brush takes its colour from the DC, so no brush is made or deleted.
        // FillRect leaves out the right and bottom edges, so adjoining rectangles do not overlap.
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    }
    void operator()(const ui::TextLine& op) const {
        const GdiFont& font = fonts.get(op.font);
        const HGDIOBJ previous = SelectObject(dc, font.handle());
        SetTextColor(dc, toColorRef(op.colour));
        // Keeps what was painted under the text; the default mode would fill the text's background
        // with the DC's background colour.
        SetBkMode(dc, TRANSPARENT);
        SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
        const RECT clip{op.clip.x, op.clip.y, op.clip.right(), op.clip.bottom()};
        const std::wstring text = toWide(op.text);
        ExtTextOutW(dc, op.origin.x, op.origin.y, ETO_CLIPPED, &clip, text.data(),
                    static_cast<UINT>(text.size()), nullptr);
        SelectObject(dc, previous);
    }
    void operator()(const ui::DrawImage& op) const {
        const PictureBitmap& picture = pictureBitmap(op.picture);
        if (!picture.bitmap)
            return;
        if (!picture.transparent) {
            blit(dc, picture.bitmap, picture.width, picture.height, op.origin, op.clip, SRCCOPY);
            return;
        }
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ previous = SelectObject(source, picture.bitmap);
        const int saved = SaveDC(dc);
        IntersectClipRect(dc, op.clip.x, op.clip.y, op.clip.right(), op.clip.bottom());
        // The constant alpha of 255 changes nothing, so each pixel's own alpha alone decides how
        // much of the background shows through.
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        GdiAlphaBlend(dc, op.origin.x, op.origin.y, picture.width, picture.height, source, 0, 0,
                      picture.width, picture.height, blend);
        RestoreDC(dc, saved);
        SelectObject(source, previous);
        DeleteDC(source);
    }
    void operator()(const ui::DrawMaskedIcon& op) const {
        const MaskedIconBitmaps& icon = maskedIcon();
        // The AND must come first. Over a background of 0x00336699, a black mask pixel gives 0 and
        // the XOR then sets the icon's colour; a white one keeps 0x00336699, which an XOR with 0
        // leaves alone.
        blit(dc, icon.andMask, icon.width, icon.height, op.origin, op.clip, SRCAND);
        blit(dc, icon.xorColour, icon.width, icon.height, op.origin, op.clip, SRCINVERT);
    }
};

} // namespace

void execute(HDC dc, const ui::PaintList& ops, GdiFonts& fonts) {
    const Executor run{dc, fonts};
    for (const ui::PaintOp& op : ops)
        std::visit(run, op);
}

// The bitmap is made compatible with the target because a new memory DC holds a monochrome one.
// The initialisers rely on the members' declaration order: dc_ and bitmap_ must exist before
// previous_ selects one into the other.
OffscreenPaint::OffscreenPaint(HDC target, int width, int height)
    : target_(target), dc_(CreateCompatibleDC(target)),
      bitmap_(CreateCompatibleBitmap(target, width, height)), previous_(SelectObject(dc_, bitmap_)),
      width_(width), height_(height) {}

// The copy happens here, so the target DC must outlive this object, and the bitmap must still be
// selected when BitBlt reads it.
OffscreenPaint::~OffscreenPaint() {
    BitBlt(target_, 0, 0, width_, height_, dc_, 0, 0, SRCCOPY);
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
}

} // namespace quillora::win32
