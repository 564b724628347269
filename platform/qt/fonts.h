#pragma once

#include "ui/caption.h"
#include "ui/font_metrics.h"
#include "ui/path_text.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QString>

#include <array>
#include <map>
#include <memory>
#include <string_view>

namespace quillora::qt {

// The program's texts as the toolkit takes them: a caption's Windows-1252
// bytes, and a path's text in the file system's encoding. Nothing else
// in this layer decodes either.
QString toQString(ui::Caption text);
// A path's text, in the file system's encoding.
QString toQString(const ui::PathText& text);
// A name of the descriptions (a window's, a control's, a font's face),
// which is ASCII: no text a user reads.
QString fromAscii(std::string_view name);

// A described font as this desktop draws it.
struct ResolvedFont {
    QFont font;
    // The face has no bold of its own, so bold is made as the desktop makes
    // it for bitmap faces: every glyph drawn a second time one pixel to the
    // right, and one pixel wider.
    bool overstrike = false;
    // A bitmap face: every advance is a whole pixel.
    bool bitmap = false;
};

// Measures Windows-1252 text in a real font. In a bitmap face each byte's
// advance is taken once from the toolkit; text is drawn without kerning, so
// the sum of the advances is exactly what the line takes on screen.
class QtFontMetrics : public ui::FontMetrics {
  public:
    explicit QtFontMetrics(const ResolvedFont& resolved);
    int advance(ui::Caption text) const override;
    int lineHeight() const override { return lineHeight_; }
    int ascent() const { return ascent_; }
    const QFont& font() const { return font_; }
    bool overstrike() const { return overstrike_; }

  private:
    QFont font_;
    QFontMetrics plain_;     // the face without the overstrike's extra pixel
    QFontMetricsF scalable_; // for faces that advance by fractions of a pixel
    bool overstrike_ = false;
    bool wholePixels_ = true; // a bitmap face: every advance a whole pixel
    mutable std::array<int, 256> advances_{};
    int lineHeight_ = 0;
    int ascent_ = 0;
};

// The program's fonts. The faces the descriptions name are Windows faces; on
// this desktop each is resolved to the closest face that is installed:
// "MS Sans Serif" to the bitmap face built into the program at the strike
// that matches the size, "OCR A Extended" to the OCR-A family, and any face
// that is missing to the toolkit's own choice at the same size.
class QtFonts : public ui::FontMetricsSource {
  public:
    const ui::FontMetrics& metrics(const ui::Font& font) override { return get(font); }
    const QtFontMetrics& get(const ui::Font& font);

    // Registers the fonts built into the program; call once after the
    // application object exists. Returns false if there were none to load.
    static bool registerBuiltInFonts();
    static ResolvedFont resolveFully(const ui::Font& font);
    static QFont resolve(const ui::Font& font) { return resolveFully(font).font; }

    // The device pixels per logical pixel that faces are chosen for now. The
    // fonts are laid out at ui::logicalDpi and the toolkit scales them; on a
    // scaled screen a scalable face stands in for the bitmap one, so the
    // metrics, and every paint list measured with them, depend on it.
    static qreal deviceScale();

  private:
    std::map<std::tuple<std::string_view, int, bool, qreal>, std::unique_ptr<QtFontMetrics>> cache_;
};

// One set of fonts for the whole program, built on first use.
QtFonts& programFonts();

} // namespace quillora::qt
