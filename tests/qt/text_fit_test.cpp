// Every caption of every window, laid out with the fonts the program really
// draws with, shows in full: no line falls below its label's lower edge.
#include "content/texts.h"
#include "forms/forms.h"
#include "platform/qt/fonts.h"
#include "ui/line_breaker.h"
#include "ui/live_window.h"

#include <QFontInfo>
#include <QTest>

using namespace quillora;

namespace {

// A line shows when everything above its baseline lies inside the box; only
// the descent of the last line may be cut, as on the desktop the labels
// come from.
struct Fit {
    int lines;
    int capacity;
};

Fit fit(const ui::ControlDescription& label, ui::Caption caption) {
    const qt::QtFontMetrics& m = qt::programFonts().get(label.font);
    const ui::Rect box = ui::pixelBox(label, ui::logicalDpi);
    const int lines = static_cast<int>(ui::breakLines(caption, box.width, m).size());
    const int capacity =
        box.height < m.ascent() ? 0 : 1 + (box.height - m.ascent()) / m.lineHeight();
    return {lines, capacity};
}

} // namespace

class TextFitTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QVERIFY(qt::QtFonts::registerBuiltInFonts()); }

    void everyCaptionShowsInFull_data() {
        QTest::addColumn<const ui::ControlDescription*>("label");
        QTest::addColumn<QString>("caption");
        for (const app::WindowEntry& e : forms::programWindows())
            for (const ui::ControlDescription& c : e.description->controls)
                if (c.kind == ui::Kind::Label) {
                    const QString row = qt::fromAscii(e.description->name) + "." +
                                        qt::fromAscii(c.name) +
                                        (c.index ? QString("(%1)").arg(*c.index) : QString());
                    QTest::newRow(qPrintable(row)) << &c << qt::toQString(c.caption);
                }
    }
    void everyCaptionShowsInFull() {
        QFETCH(const ui::ControlDescription*, label);
        const Fit f = fit(*label, label->caption);
        QVERIFY2(f.lines <= f.capacity,
                 qPrintable(QString("%1 lines in room for %2").arg(f.lines).arg(f.capacity)));
    }

    // About puts a longer text into the greeting's box; it must fit as well.
    void aboutTextFitsTheGreetingsBox() {
        const ui::LiveWindow form1(forms::form1);
        const auto& active = forms::form1.controls[*form1.find("active")];
        const Fit f = fit(active, content::aboutText);
        QVERIFY2(f.lines <= f.capacity,
                 qPrintable(QString("%1 > %2").arg(f.lines).arg(f.capacity)));
    }

    // The faces the program asks for resolve to the faces installed for them.
    void fontsResolveToTheirFaces_data() {
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("centipoints");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixelSize");
        QTest::newRow("default 8.25") << "MS Sans Serif" << 825 << "MS Sans Serif" << 13;
        QTest::newRow("body 9.75") << "MS Sans Serif" << 975 << "MS Sans Serif" << 16;
        QTest::newRow("chart 12") << "MS Sans Serif" << 1200 << "MS Sans Serif" << 20;
        QTest::newRow("title 15.75") << "OCR A Extended" << 1575 << "OCRA" << 21;
    }
    void fontsResolveToTheirFaces() {
        if (!qFuzzyCompare(qApp->devicePixelRatio(), 1.0))
            QSKIP("a scaled screen draws the bitmap face's stand-in");
        QFETCH(QString, face);
        QFETCH(int, centipoints);
        QFETCH(QString, family);
        QFETCH(int, pixelSize);
        const std::string name = face.toStdString();
        const ui::Font font{name, centipoints, false};
        const QFontInfo info(qt::QtFonts::resolve(font));
        QCOMPARE(info.family(), family);
        QCOMPARE(info.pixelSize(), pixelSize);
    }

    // The ellipsis of the text lesson is a Windows-1252 byte and must come
    // out as the ellipsis character, not as a control code.
    void ellipsisByteBecomesAnEllipsis() {
        QCOMPARE(qt::toQString("a\x85"), QString::fromUtf16(u"a\u2026"));
    }

    // Drawn text must be as wide as measured, or centred lines drift and
    // lines measured to fit would overflow their box: the face's "TM"
    // ligature and kerning are kept off.
    void drawnWidthEqualsMeasuredWidth() {
        if (!qFuzzyCompare(qApp->devicePixelRatio(), 1.0))
            QSKIP("only the bitmap face measures in whole pixels");
        const ui::Font body{"MS Sans Serif", 975, false};
        const qt::QtFontMetrics& m = qt::programFonts().get(body);
        const QString html = QStringLiteral("HTML");
        QCOMPARE(QFontMetrics(m.font()).horizontalAdvance(html), m.advance("HTML"));
    }
};

QTEST_MAIN(TextFitTest)
#include "text_fit_test.moc"
