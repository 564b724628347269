#include "platform/qt/fonts.h"

#include "ui/cp1252.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

namespace quillora::qt {
namespace {

// The bitmap face has strikes of 13, 16 and 20 pixels per em, each a whole
// cell with its leading. A Windows font of character height h uses the cell
// of about h + 2 pixels: 8.25 pt (11 px) the 13, 9.75 pt (13 px) the 16 and
// 12 pt (16 px) the 20.
int strikeFor(int characterHeight) {
    if (characterHeight <= 11)
        return 13;
    if (characterHeight <= 13)
        return 16;
    return 20;
}

bool& bitmapFaceLoaded() {
    static bool loaded = false;
    return loaded;
}

QString installedFamily(const QStringList& candidates) {
    const QStringList families = QFontDatabase::families();
    for (const QString& c : candidates)
        if (families.contains(c, Qt::CaseInsensitive))
            return c;
    return {};
}

} // namespace

QString toQString(std::string_view cp1252) {
    const std::u16string wide = ui::cp1252ToUtf16(cp1252);
    return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

QtFontMetrics::QtFontMetrics(const QFont& font, bool overstrike)
    : font_(font), overstrike_(overstrike) {
    const QFontMetrics fm(font_);
    const int extra = overstrike ? 1 : 0;
    for (int b = 0; b < 256; ++b)
        advances_[static_cast<std::size_t>(b)] =
            fm.horizontalAdvance(QChar(
                static_cast<char16_t>(ui::cp1252ToCodePoint(static_cast<unsigned char>(b))))) +
            extra;
    if (overstrike)
        font_.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    lineHeight_ = fm.height();
    ascent_ = fm.ascent();
}

int QtFontMetrics::advance(std::string_view text) const {
    int sum = 0;
    for (char c : text)
        sum += advances_[static_cast<unsigned char>(c)];
    return sum;
}

bool QtFonts::registerBuiltInFonts() {
    bool any = false;
    for (const char* name :
         {":/fonts/mssans13.ttf", ":/fonts/mssans16.ttf", ":/fonts/mssans20.ttf"})
        if (QFile::exists(QString::fromLatin1(name)) &&
            QFontDatabase::addApplicationFont(QString::fromLatin1(name)) >= 0)
            any = true;
    bitmapFaceLoaded() = any;
    return any;
}

QFont QtFonts::resolve(const ui::Font& font, bool* overstrike) {
    const int height = font.pixelHeight();
    QFont q;
    bool bold = font.bold;
    // On a scaled screen the toolkit picks the strike nearest to the device
    // pixel size, which keeps the layout's widths within a few percent.
    if (font.face == "MS Sans Serif" && bitmapFaceLoaded()) {
        q.setFamily(QStringLiteral("MS Sans Serif"));
        q.setPixelSize(strikeFor(height));
        if (overstrike)
            *overstrike = bold;
        bold = false;
    } else {
        QString family = toQString(font.face);
        if (font.face == "MS Sans Serif") {
            // A scalable face of about the same widths, where the bitmap
            // face is missing or cannot be used.
            const QString sans = installedFamily({QStringLiteral("Liberation Sans"),
                                                  QStringLiteral("Nimbus Sans"),
                                                  QStringLiteral("Arimo"),
                                                  QStringLiteral("DejaVu Sans")});
            if (!sans.isEmpty())
                family = sans;
        } else if (font.face == "OCR A Extended") {
            const QString ocr =
                installedFamily({QStringLiteral("OCR A Extended"), QStringLiteral("OCRA"),
                                 QStringLiteral("OCR A Std")});
            if (!ocr.isEmpty())
                family = ocr;
        }
        q.setFamily(family);
        q.setPixelSize(height);
        q.setStyleHint(QFont::SansSerif);
    }
    q.setBold(bold);
    // Text is drawn glyph by glyph as it is measured: no kerning, and no
    // shaping, which would turn the "TM" of "HTML" into the face's
    // trade-mark ligature.
    q.setKerning(false);
    q.setStyleStrategy(QFont::PreferNoShaping);
    return q;
}

const QtFontMetrics& QtFonts::get(const ui::Font& font) {
    auto& slot = cache_[{font.face, font.centipoints, font.bold}];
    if (!slot) {
        bool overstrike = false;
        const QFont q = resolve(font, &overstrike);
        slot = std::make_unique<QtFontMetrics>(q, overstrike);
    }
    return *slot;
}

QtFonts& programFonts() {
    static QtFonts fonts;
    return fonts;
}

} // namespace quillora::qt
