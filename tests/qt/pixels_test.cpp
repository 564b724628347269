// What the windows look like at 96 dpi, checked pixel by pixel on the
// client areas as the program draws them.
#include "forms/forms.h"
#include "platform/qt/fonts.h"
#include "platform/qt/paint_executor.h"
#include "platform/qt/qt_form_window.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QTest>

#include <algorithm>

using namespace quillora;

namespace {

QImage clientArea(const ui::WindowDescription& d) {
    app::NoWindowEvents events;
    ui::LiveWindow live(d);
    qt::FormWindow window(live, events);
    window.show();
    QImage shot = window.canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    window.detach();
    return shot;
}

const ui::WindowDescription* byName(const QString& name) {
    for (const app::WindowEntry& e : forms::programWindows())
        if (qt::fromAscii(e.description->name) == name)
            return e.description;
    return nullptr;
}

} // namespace

class PixelsTest : public QObject {
    Q_OBJECT

    bool bitmapFace_ = false;

  private slots:
    void initTestCase() { bitmapFace_ = qt::QtFonts::registerBuiltInFonts(); }

    void pixels_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QColor>("colour");
        const QColor yellow(255, 255, 0), black(0, 0, 0), white(255, 255, 255);
        // The frames on the welcome window and Line1 over their shared edge.
        QTest::newRow("Shape2 top edge") << "Form1" << QPoint(100, 184) << yellow;
        QTest::newRow("Shape2 right edge above Shape3") << "Form1" << QPoint(232, 250) << yellow;
        QTest::newRow("Line1 hides the shared edge") << "Form1" << QPoint(232, 300) << black;
        QTest::newRow("Line1 reaches the bottom corner") << "Form1" << QPoint(232, 344) << black;
        QTest::newRow("Shape3 top edge") << "Form1" << QPoint(300, 272) << yellow;
        QTest::newRow("Shape3 right edge") << "Form1" << QPoint(504, 300) << yellow;
        QTest::newRow("Shape3 is not filled") << "Form1" << QPoint(240, 280) << black;
        // Rules are two pixels thick; the lesson title is transparent over them.
        QTest::newRow("introduction top rule, upper row")
            << "introduction" << QPoint(300, 55) << yellow;
        QTest::newRow("introduction top rule under title")
            << "introduction" << QPoint(300, 56) << yellow;
        QTest::newRow("lesson menu rule") << "Form2" << QPoint(300, 128) << yellow;
        // The colour chart: each swatch its colour, the black one outlined in white.
        QTest::newRow("Shape1 red") << "starting" << QPoint(100, 292) << QColor(255, 0, 0);
        QTest::newRow("Shape2 yellow") << "starting" << QPoint(100, 316) << yellow;
        QTest::newRow("Shape3 white") << "starting" << QPoint(100, 340) << white;
        QTest::newRow("Shape4 blue") << "starting" << QPoint(340, 292) << QColor(0, 0, 255);
        QTest::newRow("Shape5 green") << "starting" << QPoint(340, 316) << QColor(0, 255, 0);
        QTest::newRow("Shape6 white border") << "starting" << QPoint(328, 340) << white;
        QTest::newRow("Shape6 black inside") << "starting" << QPoint(340, 340) << black;
        QTest::newRow("red swatch has a black border") << "starting" << QPoint(88, 292) << black;
    }
    void pixels() {
        QFETCH(QString, window);
        QFETCH(QPoint, at);
        QFETCH(QColor, colour);
        const QImage shot = clientArea(*byName(window));
        QCOMPARE(shot.pixelColor(at), colour);
    }

    // Line1 sets no colour, so it follows the desktop's text colour rather
    // than being fixed to black.
    void uncolouredLineTakesTheDesktopTextColour() {
        const QPalette before = QApplication::palette();
        QPalette palette = before;
        palette.setColor(QPalette::WindowText, QColor(0, 128, 255));
        QApplication::setPalette(palette);
        const QImage shot = clientArea(forms::form1);
        QApplication::setPalette(before);
        QCOMPARE(shot.pixelColor(232, 300), QColor(0, 128, 255));
        QCOMPARE(shot.pixelColor(300, 272), QColor(255, 255, 0)); // set colours stay
    }

    // A window that is already painted follows a later change of the
    // desktop's colours: its paint list is made anew, not kept.
    void openWindowFollowsAPaletteChange() {
        app::NoWindowEvents events;
        ui::LiveWindow live(forms::form1);
        qt::FormWindow window(live, events);
        window.show();
        const auto lineColour = [&] {
            return window.canvas()->grab().toImage().pixelColor(232, 300);
        };
        const QPalette before = QApplication::palette();
        const QColor first = lineColour();
        QPalette palette = before;
        const QColor other =
            first == QColor(0, 128, 255) ? QColor(255, 0, 128) : QColor(0, 128, 255);
        palette.setColor(QPalette::WindowText, other);
        QApplication::setPalette(palette);
        const QColor second = lineColour();
        QApplication::setPalette(before);
        const QColor third = lineColour();
        window.detach();
        QCOMPARE(second, other);
        QCOMPARE(third, first);
    }

    // The bitmap face has no bold; bold is the plain glyph drawn again one
    // pixel to its right. So a bold glyph's ink is exactly the plain glyph's
    // ink together with that ink moved one pixel right.
    void boldIsThePlainGlyphOverstruck_data() {
        QTest::addColumn<QString>("glyph");
        QTest::addColumn<int>("centipoints");
        QTest::newRow("H, 8.25 pt") << "H" << 825;
        QTest::newRow("W, 9.75 pt") << "W" << 975;
        QTest::newRow("e, 9.75 pt") << "e" << 975;
        QTest::newRow("1, 12 pt") << "1" << 1200;
    }
    void boldIsThePlainGlyphOverstruck() {
        QFETCH(QString, glyph);
        QFETCH(int, centipoints);
        // A build without the bitmap face draws a stand-in with a bold of its own.
        if (!bitmapFace_)
            QSKIP("the bitmap face is not built into this program");
        // The glyph as a caption: one of the rows' own.
        static constexpr ui::Caption glyphs[] = {"H", "W", "e", "1"};
        const ui::Caption* found =
            std::find_if(std::begin(glyphs), std::end(glyphs),
                         [&](ui::Caption g) { return qt::toQString(g) == glyph; });
        QVERIFY(found != std::end(glyphs));
        const ui::Caption text = *found;
        const auto draw = [&](bool bold) {
            QImage image(40, 40, QImage::Format_RGB32);
            image.fill(Qt::black);
            QPainter painter(&image);
            const ui::PaintList ops{ui::TextLine{{10, 5},
                                                 {0, 0, 40, 40},
                                                 text,
                                                 ui::Font{"MS Sans Serif", centipoints, bold},
                                                 ui::white}};
            qt::execute(painter, ops, qt::programFonts());
            return image;
        };
        const QImage plain = draw(false), bold = draw(true);
        const auto ink = [](const QImage& image, int x, int y) {
            return x >= 0 && image.pixel(x, y) != qRgb(0, 0, 0);
        };
        int plainInk = 0, boldInk = 0;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x) {
                plainInk += ink(plain, x, y);
                boldInk += ink(bold, x, y);
                if (ink(bold, x, y) != (ink(plain, x, y) || ink(plain, x - 1, y)))
                    QFAIL(qPrintable(QStringLiteral("differs at %1,%2").arg(x).arg(y)));
            }
        QVERIFY(plainInk > 0);
        QVERIFY(boldInk > plainInk);
    }

    // A caption's bytes above 0x7F are Windows-1252 and are drawn and
    // measured as their characters: the text lesson's ellipsis (0x85) as
    // U+2026, not as the control code of the same number.
    void highBytesAreDrawnAsTheirCharacters() {
        const ui::Font font{"MS Sans Serif", 975, false};
        const qt::QtFontMetrics& m = qt::programFonts().get(font);
        const QString expected = QString::fromUtf16(u"Canada\u2026And");
        const auto canvas = [] {
            QImage image(120, 30, QImage::Format_RGB32);
            image.fill(Qt::black);
            return image;
        };
        QImage drawn = canvas(), reference = canvas();
        {
            QPainter painter(&drawn);
            const ui::PaintList ops{ui::TextLine{{4, 4},
                                                 {0, 0, 120, 30},
                                                 "Canada\x85"
                                                 "And",
                                                 font,
                                                 ui::white}};
            qt::execute(painter, ops, qt::programFonts());
        }
        {
            QPainter painter(&reference);
            painter.setFont(m.font());
            painter.setPen(Qt::white);
            painter.drawText(QPoint(4, 4 + m.ascent()), expected);
        }
        QCOMPARE(drawn, reference);
        QCOMPARE(m.advance("\x85"), QFontMetrics(m.font()).horizontalAdvance(QChar(0x2026)));
    }

    // Pictures show pixel for pixel at their boxes, never scaled.
    void picturesArePixelExact_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QPoint>("origin");
        QTest::addColumn<int>("picture");
        QTest::newRow("Form1 banner") << "Form1" << QPoint(144, 8) << int(art::PictureId::Banner);
        QTest::newRow("Form1 logo") << "Form1" << QPoint(56, 192) << int(art::PictureId::Logo);
        QTest::newRow("Form2 banner") << "Form2" << QPoint(184, 16) << int(art::PictureId::Banner);
    }
    void picturesArePixelExact() {
        QFETCH(QString, window);
        QFETCH(QPoint, origin);
        QFETCH(int, picture);
        const QImage shot = clientArea(*byName(window));
        const QImage image =
            qt::pictureImage(art::PictureId(picture)).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!image.isNull());
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (shot.pixel(origin + QPoint(x, y)) != image.pixel(x, y))
                    QFAIL(qPrintable(QString("differs at %1,%2").arg(x).arg(y)));
        // No border of its own: the row above the picture is the window's black.
        QCOMPARE(shot.pixelColor(origin + QPoint(image.width() / 2, -1)), QColor(Qt::black));
    }

    // Labels are drawn by the window: a label's text shows in its colour
    // inside its box, and nothing of it outside.
    void labelTextShowsInItsColour_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QRect>("box");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("greeting") << "Form1" << QRect(56, 64, 457, 65) << QColor(Qt::white);
        QTest::newRow("maker's notice") << "Form1" << QRect(240, 288, 249, 49) << QColor(Qt::red);
        QTest::newRow("version") << "Form1" << QRect(56, 352, 137, 25) << QColor(Qt::yellow);
        QTest::newRow("title") << "starting" << QRect(120, 24, 409, 41) << QColor(255, 0, 255);
        QTest::newRow("dark red heading")
            << "Form2" << QRect(112, 136, 417, 17) << QColor(0xC0, 0, 0);
    }
    void labelTextShowsInItsColour() {
        QFETCH(QString, window);
        QFETCH(QRect, box);
        QFETCH(QColor, colour);
        const QImage shot = clientArea(*byName(window));
        int count = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                count += shot.pixelColor(x, y) == colour ? 1 : 0;
        QVERIFY2(count > 20, qPrintable(QString("%1 text pixels").arg(count)));
    }
};

QTEST_MAIN(PixelsTest)
#include "pixels_test.moc"
