/*
 * Draws a paint list by visiting each operation in turn with an executor that holds the painter
 * and the fonts. Operations that clip or change the pen, font or composition mode save and restore
 * the painter around themselves, so none affects the next. Pictures and the masked icon are turned
 * into toolkit images on first use and kept in function statics for later paints.
 */
#include "platform/qt/paint_executor.h"

#include <QPixmap>

#include <array>
#include <variant>

namespace quillora::qt {
namespace {

// The result points into the pixels of `image` and owns none of them, so they must outlive it and
// every shallow copy. A row takes `width * 4` bytes, one 32-bit word for each pixel.
QImage wrap(const art::Image& image) {
    if (image.width == 0)
        return {};
    // The pixels are premultiplied 0xAARRGGBB words, the toolkit's own
    // format for painting: the image wraps the built-in array, and drawing
    // it converts nothing.
    return QImage(reinterpret_cast<const uchar*>(image.pixels.data()), image.width, image.height,
                  image.width * 4, QImage::Format_ARGB32_Premultiplied);
}

// The web-page icon as the two images that the desktop combines: the mask,
// white where the background stays, and the colour image.
struct MaskedIconImages {
    QImage andImage;
    QImage xorImage;
};

const MaskedIconImages& maskedIcon() {
    static const MaskedIconImages images = [] {
        const art::MaskedImage& icon = art::webPageIcon();
        MaskedIconImages m{QImage(icon.width, icon.height, QImage::Format_RGB32),
                           QImage(icon.width, icon.height, QImage::Format_RGB32)};
        for (int y = 0; y < icon.height; ++y)
            for (int x = 0; x < icon.width; ++x) {
                // Rows lie one after another: at width 32, the pixel x = 3, y = 2 is entry 2 * 32
                // + 3 = 67.
                const auto i = static_cast<std::size_t>(y * icon.width + x);
                m.andImage.setPixel(x, y, icon.andMask[i] ? 0xFFFFFFFFu : 0xFF000000u);
                m.xorImage.setPixel(x, y, 0xFF000000u | icon.xorColour[i]);
            }
        return m;
    }();
    return images;
}

struct Executor {
    QPainter& p;
    QtFonts& fonts;

    void operator()(const ui::FillRect& op) const {
        p.fillRect(op.rect.x, op.rect.y, op.rect.width, op.rect.height, toQColor(op.colour));
    }
    void operator()(const ui::TextLine& op) const {
        const QtFontMetrics& m = fonts.get(op.font);
        p.save();
        p.setClipRect(op.clip.x, op.clip.y, op.clip.width, op.clip.height);
        p.setFont(m.font());
        p.setPen(toQColor(op.colour));
        const QString text = toQString(op.text);
        // The toolkit draws from the baseline, while the origin is the top of the line: top 20 and
        // ascent 12 give baseline 32.
        p.drawText(QPoint(op.origin.x, op.origin.y + m.ascent()), text);
        // Drawing the same text again one pixel to the right thickens its strokes.
        if (m.overstrike())
            p.drawText(QPoint(op.origin.x + 1, op.origin.y + m.ascent()), text);
        p.restore();
    }
    void operator()(const ui::DrawImage& op) const {
        const QImage& image = pictureImage(op.picture);
        p.save();
        p.setClipRect(op.clip.x, op.clip.y, op.clip.width, op.clip.height);
        p.drawImage(QPoint(op.origin.x, op.origin.y), image);
        p.restore();
    }
    void operator()(const ui::DrawMaskedIcon& op) const {
        const MaskedIconImages& icon = maskedIcon();
        p.save();
        p.setClipRect(op.clip.x, op.clip.y, op.clip.width, op.clip.height);
        // The AND must come before the XOR. Over background C0C0C0, a white mask pixel keeps
        // C0C0C0 and XOR with black leaves it; a black one clears it to 000000, and XOR with
        // 800000 then gives exactly 800000. In the other order the mask would wipe out the colour
        // just drawn.
        p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        p.drawImage(QPoint(op.origin.x, op.origin.y), icon.andImage);
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.drawImage(QPoint(op.origin.x, op.origin.y), icon.xorImage);
        p.restore();
    }
};

} // namespace

void execute(QPainter& painter, const ui::PaintList& ops, QtFonts& fonts) {
    const Executor run{painter, fonts};
    for (const ui::PaintOp& op : ops)
        std::visit(run, op);
}

const QImage& pictureImage(art::PictureId id) {
    // The size relies on `WebPageIcon` having the highest value of the ids; one above it would
    // index past the end.
    static std::array<QImage, static_cast<std::size_t>(art::PictureId::WebPageIcon) + 1> images;
    QImage& slot = images[static_cast<std::size_t>(id)];
    if (slot.isNull())
        slot = wrap(art::image(id));
    return slot;
}

QIcon windowIcon(art::PictureId id) {
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(wrap(art::image(id))));
    icon.addPixmap(QPixmap::fromImage(wrap(art::smallImage(id))));
    return icon;
}

} // namespace quillora::qt
