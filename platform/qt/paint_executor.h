#pragma once

#include "platform/qt/fonts.h"
#include "ui/paint_ops.h"

#include <QIcon>
#include <QImage>
#include <QPainter>

namespace quillora::qt {

// Carries out a list of paint operations on a painter, in order.
void execute(QPainter& painter, const ui::PaintList& ops, QtFonts& fonts);

// The program's pictures as images the toolkit can draw, made once.
const QImage& pictureImage(art::PictureId id);

// A window icon with both of its sizes.
QIcon windowIcon(art::PictureId id);

inline QColor toQColor(ui::Colour c) { return {c.red(), c.green(), c.blue()}; }

inline ui::Colour toColour(const QColor& c) {
    const auto byte = [](int v) { return static_cast<std::uint32_t>(v & 0xFF); };
    return {byte(c.red()) | byte(c.green()) << 8 | byte(c.blue()) << 16};
}

} // namespace quillora::qt
