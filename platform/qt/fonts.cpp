#include "platform/qt/fonts.h"

#include "ui/cp1252.h"
#include "ui/units.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QStringList>

#include <algorithm>
#include <cmath>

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
    // The database names a family once per foundry, as "Name [foundry]".
    QStringList families = QFontDatabase::families();
    for (QString& f : families)
        if (const qsizetype bracket = f.indexOf(QLatin1String(" ["));
            bracket > 0 && f.endsWith(QLatin1Char(']')))
            f.truncate(bracket);
    for (const QString& c : candidates)
        if (families.contains(c, Qt::CaseInsensitive))
            return c;
    return {};
}

QFont finish(QFont q, bool bold) {
    q.setBold(bold);
    // Text is drawn glyph by glyph as it is measured: no kerning, and no
    // shaping, which would turn the "TM" of "HTML" into the face's
    // trade-mark ligature.
    q.setKerning(false);
    q.setStyleStrategy(QFont::PreferNoShaping);
    return q;
}

QFont bitmapSans(int characterHeight) {
    QFont q(QStringLiteral("MS Sans Serif"));
    q.setPixelSize(strikeFor(characterHeight));
    return finish(q, false);
}

QFont scalable(const QString& family, int characterHeight, bool bold) {
    QFont q(family);
    q.setPixelSize(characterHeight);
    q.setStyleHint(QFont::SansSerif);
    return finish(q, bold);
}

QString sansStandIn() {
    return installedFamily({QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans"),
                            QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")});
}

// On a scaled screen the bitmap strikes would be drawn at their own pixel
// size but spaced by scaled advances. A scalable face takes their place
// there, narrowed or widened to a little under the strike's widths, so that
// no label needs more lines than at 96 dpi.
QFont scaledStandIn(int characterHeight, bool bold) {
    const QString sample =
        QStringLiteral("The quick brown fox jumps over the lazy dog. HTML <BODY> 0123456789");
    const QFontMetrics strike(bitmapSans(characterHeight));
    QFont q = scalable(sansStandIn(), characterHeight, bold);
    const int target = strike.horizontalAdvance(sample) + (bold ? int(sample.size()) : 0);
    // Stretching does not scale advances exactly in proportion, so the
    // factor is refined against the stretched face a few times.
    int stretch = 100;
    for (int round = 0; round < 4; ++round) {
        q.setStretch(stretch);
        const qreal width = QFontMetricsF(q).horizontalAdvance(sample);
        if (width <= 0)
            break;
        stretch = std::clamp(int(stretch * 0.97 * target / width), 50, 200);
    }
    q.setStretch(stretch);
    return q;
}

} // namespace

QString toQString(ui::Caption text) {
    const std::u16string wide = ui::cp1252ToUtf16(text);
    return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

QString toQString(const ui::PathText& text) {
    const std::string& bytes = text.bytes();
    return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

QString fromAscii(std::string_view name) {
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

QtFontMetrics::QtFontMetrics(const ResolvedFont& resolved)
    : font_(resolved.font), plain_(resolved.font), scalable_(resolved.font),
      overstrike_(resolved.overstrike), wholePixels_(resolved.bitmap) {
    advances_.fill(-1);
    if (overstrike_)
        font_.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    lineHeight_ = plain_.height();
    ascent_ = plain_.ascent();
}

int QtFontMetrics::advance(ui::Caption text) const {
    if (!wholePixels_) {
        // Scalable faces advance by fractions of a pixel; the run is measured
        // as a whole and rounded up, so a line measured to fit does fit.
        return static_cast<int>(std::ceil(scalable_.horizontalAdvance(toQString(text))));
    }
    int sum = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text.bytes()[i]);
        int& a = advances_[byte];
        // Measured on first use: asking for a byte the face has no glyph for
        // sends the toolkit through every fallback face, so only the bytes
        // the program really shows are asked for. Every byte is one
        // character of the toolkit's.
        if (a < 0)
            a = plain_.horizontalAdvance(toQString(text.substr(i, 1)).at(0)) +
                (overstrike_ ? 1 : 0);
        sum += a;
    }
    return sum;
}

// All three strikes are registered at start, though the welcome window uses
// the 13 and 16 pixel ones only: registering a strike later rebuilds the
// font database, which cost the first opening of the only lesson with 12 pt
// text (its colour chart) 3.0 million instructions (0.33 ms), against the
// 0.7 million (under 0.1 ms) that leaving the 20 pixel strike out saved at
// start.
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

qreal QtFonts::deviceScale() { return qApp ? qApp->devicePixelRatio() : 1.0; }

ResolvedFont QtFonts::resolveFully(const ui::Font& font) {
    const int height = font.pixelHeight(ui::logicalDpi);
    if (font.face == "MS Sans Serif" && bitmapFaceLoaded()) {
        if (!qFuzzyCompare(deviceScale(), 1.0))
            return {scaledStandIn(height, font.bold), false, false};
        return {bitmapSans(height), font.bold, true};
    }
    QString family = fromAscii(font.face);
    if (font.face == "MS Sans Serif") {
        if (const QString sans = sansStandIn(); !sans.isEmpty())
            family = sans;
    } else if (font.face == "OCR A Extended") {
        const QString ocr = installedFamily({QStringLiteral("OCR A Extended"),
                                             QStringLiteral("OCRA"), QStringLiteral("OCR A Std")});
        if (!ocr.isEmpty())
            family = ocr;
    }
    return {scalable(family, height, font.bold), false, false};
}

const QtFontMetrics& QtFonts::get(const ui::Font& font) {
    auto& slot = cache_[{font.face, font.centipoints, font.bold, deviceScale()}];
    if (!slot)
        slot = std::make_unique<QtFontMetrics>(resolveFully(font));
    return *slot;
}

QtFonts& programFonts() {
    static QtFonts fonts;
    return fonts;
}

} // namespace quillora::qt
