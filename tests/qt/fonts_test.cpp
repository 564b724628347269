// The fonts read off the built windows: every label's text and every button
// is drawn in the font its place in the program calls for.
#include "forms/forms.h"
#include "platform/qt/fonts.h"
#include "platform/qt/qt_form_window.h"

#include <QFontInfo>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <variant>

using namespace quillora;

namespace {

// One row of the lookup in expectedFont. A null window matches in lesson windows only, so such a
// row says nothing about Form1 or Form2.
struct Expected {
    const char* window; // nullptr: every window
    const char* control;
    ui::Font font;
};

constexpr ui::Font greeting{"MS Sans Serif", 975, true};
constexpr ui::Font body{"MS Sans Serif", 975, false};
constexpr ui::Font chart{"MS Sans Serif", 1200, false};
constexpr ui::Font title{"OCR A Extended", 1575, false};

// Which labels use which font; every label not listed uses the default.
constexpr Expected table[] = {
    {"Form1", "active", greeting},  {nullptr, "Label1", title},    {"starting", "Label8", body},
    {"continuing", "Label4", body}, {"optimize", "Label4", body},  {"starting", "Label4", chart},
    {"starting", "Label5", chart},  {"starting", "Label6", chart},
};

// Gives the font a label must be drawn in. Any window other than Form1 and Form2 counts as a
// lesson, so a window added under a new name falls under the lesson rules. Label2 of a lesson is
// settled before the table is read, and a row for it there would have no effect.
ui::Font expectedFont(std::string_view window, std::string_view control) {
    const bool lesson = window != "Form1" && window != "Form2";
    if (lesson && control == "Label2")
        return body;
    // The first matching row wins: Label4 gives chart in "starting" but body in "optimize", while
    // Label1 in Form2 matches no row and gets the default.
    for (const Expected& e : table) {
        if (e.window == nullptr && lesson && control == e.control)
            return e.font;
        if (e.window && window == e.window && control == e.control)
            return e.font;
    }
    return ui::defaultFont;
}

} // namespace

class FontsTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs before the tests; if registration fails, Qt Test skips them all.
    void initTestCase() { QVERIFY(qt::QtFonts::registerBuiltInFonts()); }

    void labelsAndButtonsUseTheirFonts() {
        app::NoWindowEvents events;
        for (const app::WindowEntry& e : forms::programWindows()) {
            const ui::WindowDescription& d = *e.description;
            ui::LiveWindow live(d);
            qt::FormWindow window(live, events);
            const ui::PaintList& ops = window.canvas()->paintList();
            for (const ui::ControlDescription& c : d.controls) {
                // Text lines carry no control name here, so a label's lines are found by a clip
                // equal to its pixel box.
                const ui::Rect box = ui::pixelBox(c, ui::logicalDpi);
                const QString where = qt::fromAscii(d.name) + "." + qt::fromAscii(c.name);
                if (c.kind == ui::Kind::Label) {
                    int drawn = 0;
                    for (const ui::PaintOp& op : ops)
                        if (const auto* t = std::get_if<ui::TextLine>(&op); t && t->clip == box) {
                            QVERIFY2(t->font == expectedFont(d.name, c.name), qPrintable(where));
                            ++drawn;
                        }
                    // Without the count, a label with no matching line would pass unchecked.
                    QVERIFY2(drawn > 0, qPrintable(where + " draws no text"));
                } else if (c.kind == ui::Kind::CommandButton) {
                    auto* b = window.findChild<QPushButton*>(qt::fromAscii(c.name));
                    QVERIFY2(b, qPrintable(where));
                    // QFontInfo reports the font actually matched, not the one requested, so a
                    // substituted face shows up here.
                    const QFontInfo info(b->font());
                    QCOMPARE(info.family(), QStringLiteral("MS Sans Serif"));
                    QCOMPARE(info.pixelSize(), 13);
                }
            }
            window.detach();
        }
    }

    // Menus keep the desktop's menu font rather than the labels' face.
    void menuUsesTheDesktopMenuFont() {
        // QApplication::font, given a widget, returns the font set for that widget's class, here
        // the menu bar's.
        app::NoWindowEvents events;
        ui::LiveWindow live(forms::form1);
        qt::FormWindow window(live, events);
        QCOMPARE(window.menuBar()->font(), QApplication::font(window.menuBar()));
        window.detach();
    }
};

QTEST_MAIN(FontsTest)
#include "fonts_test.moc"
