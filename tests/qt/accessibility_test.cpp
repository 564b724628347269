// What assistive tools find in the program's windows through the toolkit's
// accessibility interfaces: every painted label as static text with its
// lines, words and characters, in the order the window shows them; the
// buttons and the example object in their place; the events that About sends.
#include "content/lesson_texts.h"
#include "tests/support/lesson_map.h"
#include "tests/support/qt_program.h"

#include <QAccessible>
#include <QAction>

#include <algorithm>
#include <variant>

using quillora::testing::Program;
using namespace quillora;

namespace {

QAccessibleInterface* canvasOf(Program& p, std::string_view window) {
    return QAccessible::queryAccessibleInterface(p.window(window)->canvas());
}

// Opens the lesson menu and, if asked, a lesson from it.
void openLesson(Program& p, std::string_view lessonButton) {
    p.table.click("Form1", "Command2");
    if (!lessonButton.empty())
        p.table.click("Form2", lessonButton);
    Program::settle();
}

// The texts of one label as the canvas paints them, one string per line.
QStringList paintedLines(qt::FormWindow* w, const QRect& labelBox) {
    QStringList lines;
    for (const ui::PaintOp& op : w->canvas()->paintList())
        if (const auto* t = std::get_if<ui::TextLine>(&op))
            if (QRect(t->clip.x, t->clip.y, t->clip.width, t->clip.height) == labelBox)
                lines << qt::toQString(t->text);
    return lines;
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        quillora::testing::prepareWindowTests(quillora::testing::OffscreenWarnings::Dropped);
    }

    // The canvas lists what stands on the window, in reading order: the
    // pictures, the texts and the buttons, with the names a screen reader
    // says. The core's table checks the order of every window; here the
    // welcome window shows that the toolkit gets it unchanged.
    void childrenAreTheWindowInReadingOrder() {
        Program p;
        QAccessibleInterface* canvas = canvasOf(p, "Form1");
        QVERIFY(canvas);
        // The window is a dialog, so that a screen reader reads its texts
        // when it opens, and it is named by its title.
        QAccessibleInterface* form = canvas->parent();
        QCOMPARE(form->role(), QAccessible::Dialog);
        QCOMPARE(form->text(QAccessible::Name), QStringLiteral("Quillora. By Brennik"));
        struct Child {
            QAccessible::Role role;
            QString name;
        };
        const QList<Child> expected = {
            {QAccessible::Graphic, "Quillora"},
            {QAccessible::StaticText, qt::toQString(content::welcomeText).trimmed()},
            {QAccessible::Graphic, "DUVRA logo"},
            {QAccessible::StaticText, qt::toQString(content::makerNotice)},
            {QAccessible::StaticText, "Version 1.0.0"},
            {QAccessible::StaticText, "By Brennik"},
            {QAccessible::Button, "Start Program"},
            {QAccessible::Button, "End"},
        };
        // And last, hidden until About, the frame of what the window
        // announces.
        QCOMPARE(canvas->childCount(), expected.size() + 1);
        QAccessibleInterface* frame = canvas->child(static_cast<int>(expected.size()));
        QCOMPARE(frame->role(), QAccessible::Window);
        QCOMPARE(frame->child(0)->role(), QAccessible::Notification);
        for (int i = 0; i < expected.size(); ++i) {
            QAccessibleInterface* child = canvas->child(i);
            QVERIFY(child && child->isValid());
            QCOMPARE(child->role(), expected[i].role);
            QCOMPARE(child->text(QAccessible::Name), expected[i].name);
            QCOMPARE(canvas->indexOfChild(child), i);
            QCOMPARE(child->parent(), canvas);
        }
        // The buttons are the real push buttons, not stand-ins.
        QCOMPARE(canvas->child(6)->object(), p.control("Form1", "Command2"));
    }

    // Every static text of every window says each of its characters is
    // where the window paints it: the characters of each painted line
    // stand side by side from the line's start, on that line, also where
    // the text reads as one line (the maker's notice, painted on two).
    void everyCharacterIsWherePainted_data() {
        QTest::addColumn<QString>("lesson");
        QTest::addColumn<QString>("window");
        QTest::newRow("Form1") << ""
                               << "Form1";
        QTest::newRow("Form2") << ""
                               << "Form2";
        for (const char* w :
             {"introduction", "starting", "continuing", "Links", "text", "optimize"}) {
            const int i = static_cast<int>(
                QStringList{"introduction", "starting", "continuing", "Links", "text", "optimize"}
                    .indexOf(w));
            QTest::newRow(w) << QString("Command%1").arg(i + 1) << w;
        }
    }
    void everyCharacterIsWherePainted() {
        QFETCH(QString, lesson);
        QFETCH(QString, window);
        Program p;
        if (window != "Form1")
            openLesson(p, lesson.toStdString());
        qt::FormWindow* w = p.window(window.toStdString());
        QVERIFY(w);
        QAccessibleInterface* canvas = canvasOf(p, window.toStdString());
        const QPoint origin = w->canvas()->mapToGlobal(QPoint(0, 0));
        int lines = 0;
        for (int i = 0; i < canvas->childCount(); ++i) {
            QAccessibleInterface* item = canvas->child(i);
            QAccessibleTextInterface* text = item->textInterface();
            if (!text || item->role() != QAccessible::StaticText)
                continue;
            const QString whole = text->text(0, text->characterCount());
            const QRect box = item->rect().translated(-origin);
            int from = 0;
            for (const ui::PaintOp& op : w->canvas()->paintList()) {
                const auto* line = std::get_if<ui::TextLine>(&op);
                if (!line || !QRect(line->clip.x, line->clip.y, line->clip.width, line->clip.height)
                                  .intersects(box))
                    continue;
                const QString painted = qt::toQString(line->text);
                const int at = static_cast<int>(whole.indexOf(painted, from));
                if (at < 0)
                    continue; // another text's line in the same box
                from = at + static_cast<int>(painted.size());
                QPoint next = origin + QPoint(line->origin.x, line->origin.y);
                for (int k = at; k < from; ++k) {
                    const QRect c = text->characterRect(k);
                    QVERIFY2(c.topLeft() == next,
                             qPrintable(QString("%1: '%2' of '%3' at (%4, %5), painted at (%6, %7)")
                                            .arg(window, whole.mid(k, 1), painted)
                                            .arg(c.x())
                                            .arg(c.y())
                                            .arg(next.x())
                                            .arg(next.y())));
                    next.rx() += c.width();
                }
                ++lines;
            }
        }
        QVERIFY(lines > 0);
    }

    // About's announcement stays for review: in a frame of its own, which
    // is the last child of the client area it was announced in, at a valid
    // index, its words a text. Straight inside the dialog, a screen reader
    // would read the whole window, the new greeting with it, before the
    // notification.
    void aboutsAnnouncementIsListedAndReadable() {
        Program p;
        QAccessibleInterface* canvas = canvasOf(p, "Form1");
        const int last = canvas->childCount() - 1;
        QAccessibleInterface* frame = canvas->child(last);
        QVERIFY(frame->state().invisible);
        p.table.click("Form1", "about");
        QCOMPARE(canvas->childCount(), last + 1);
        QCOMPARE(canvas->child(last), frame);
        QVERIFY(!frame->state().invisible);
        QCOMPARE(frame->role(), QAccessible::Window);
        QCOMPARE(frame->parent(), canvas);
        QCOMPARE(canvas->indexOfChild(frame), last);
        QCOMPARE(frame->childCount(), 1);
        QAccessibleInterface* said = frame->child(0);
        QVERIFY(said && said->isValid());
        QVERIFY(!said->state().invisible);
        QCOMPARE(said->role(), QAccessible::Notification);
        QCOMPARE(said->parent(), frame);
        QCOMPARE(frame->indexOfChild(said), 0);
        QCOMPARE(frame->rect(), said->rect());
        const QString about = qt::toQString(content::aboutText).trimmed();
        QCOMPARE(said->text(QAccessible::Name), about);
        QAccessibleTextInterface* text = said->textInterface();
        QVERIFY(text);
        QCOMPARE(text->text(0, text->characterCount()), about);
        int start = 0, end = 0;
        QCOMPARE(text->textAtOffset(0, QAccessible::WordBoundary, &start, &end),
                 QStringLiteral("Hi"));
        QVERIFY(said->rect().contains(text->characterRect(0)));
    }

    // The welcome window and the lesson menu share their caption; their
    // descriptions tell a screen reader's user which one opened.
    void theTwoWindowsOfOneCaptionAreToldApart() {
        Program p;
        QAccessibleInterface* welcome = canvasOf(p, "Form1")->parent();
        const QString welcomeName = welcome->text(QAccessible::Name);
        const QString welcomeDescription = welcome->text(QAccessible::Description);
        openLesson(p, "");
        QAccessibleInterface* menu = canvasOf(p, "Form2")->parent();
        QCOMPARE(menu->role(), QAccessible::Dialog);
        QCOMPARE(menu->text(QAccessible::Name), welcomeName);
        QVERIFY(!welcomeDescription.isEmpty());
        QVERIFY(!menu->text(QAccessible::Description).isEmpty());
        QVERIFY(menu->text(QAccessible::Description) != welcomeDescription);
    }

    // The lesson menu's lessons stand in two groupings named by their
    // headings, each button the child of its grouping and naming it as its
    // parent, so that a reader says the heading as the focus enters.
    void lessonButtonsAreChildrenOfTheirHeadingsGrouping() {
        Program p;
        openLesson(p, "");
        QAccessibleInterface* canvas = canvasOf(p, "Form2");
        const QList<QPair<QString, int>> groups = {
            {"Introduction", 6}, {qt::toQString(content::laterLessonsHeading).trimmed(), 5}};
        int found = 0;
        for (int i = 0; i < canvas->childCount(); ++i) {
            QAccessibleInterface* group = canvas->child(i);
            if (group->role() != QAccessible::Grouping)
                continue;
            QVERIFY(found < groups.size());
            QCOMPARE(group->text(QAccessible::Name), groups[found].first);
            QCOMPARE(group->childCount(), groups[found].second);
            QCOMPARE(group->parent(), canvas);
            for (int k = 0; k < group->childCount(); ++k) {
                QAccessibleInterface* button = group->child(k);
                QCOMPARE(button->role(), QAccessible::Button);
                QCOMPARE(button->parent(), group);
                QCOMPARE(group->indexOfChild(button), k);
                QVERIFY(group->rect().contains(button->rect()));
            }
            ++found;
        }
        QCOMPARE(found, groups.size());
    }

    // A caption's bytes above 0x7F are Windows-1252 and reach a screen
    // reader as their characters: the text lesson's ellipsis (0x85) as
    // U+2026, in the body's name and in its text.
    void highBytesReadAsTheirCharacters() {
        const auto& all = quillora::testing::lessons();
        const auto lesson = std::find_if(all.begin(), all.end(),
                                         [](const auto& l) { return l.window == &forms::text; });
        QVERIFY(lesson != all.end());
        Program p;
        openLesson(p, lesson->button);
        QAccessibleInterface* canvas = canvasOf(p, lesson->name());
        QVERIFY(canvas);
        const QString words = QString::fromUtf16(u"Canada\u2026And on and on");
        int found = 0;
        for (int i = 0; i < canvas->childCount(); ++i) {
            QAccessibleInterface* child = canvas->child(i);
            if (child->role() != QAccessible::StaticText ||
                !child->text(QAccessible::Name).contains(QStringLiteral("Canada")))
                continue;
            ++found;
            QVERIFY2(child->text(QAccessible::Name).contains(words),
                     qPrintable(child->text(QAccessible::Name)));
            QAccessibleTextInterface* text = child->textInterface();
            QVERIFY(text);
            QVERIFY(text->text(0, text->characterCount()).contains(words));
        }
        QCOMPARE(found, 1);
    }

    // A label's text reads whole, by the lines it is shown in, by words and
    // by characters, each with its place on the screen; the hint that lies
    // partly under the example object reads whole as well.
    void labelTextsReadWholeByLineWordAndCharacter() {
        Program p;
        openLesson(p, "Command4");
        qt::FormWindow* links = p.window("Links");
        QAccessibleInterface* canvas = canvasOf(p, "Links");
        QAccessibleInterface* body = canvas->child(1);
        QCOMPARE(body->role(), QAccessible::StaticText);
        QAccessibleTextInterface* text = body->textInterface();
        QVERIFY(text);
        const QString whole = qt::toQString(content::linksBody);
        QCOMPARE(text->characterCount(), whole.size());
        QCOMPARE(text->text(0, text->characterCount()), whole);

        const QRect box = body->rect().translated(-links->canvas()->mapToGlobal(QPoint(0, 0)));
        const QStringList painted = paintedLines(links, box);
        QVERIFY(painted.size() > 10);
        QStringList read;
        for (int offset = 0, start = 0, end = 0; offset < text->characterCount(); offset = end) {
            read << text->textAtOffset(offset, QAccessible::LineBoundary, &start, &end).trimmed();
            QCOMPARE(start, offset);
            QVERIFY(end > start);
        }
        QCOMPARE(read, painted);
        int start = 0, end = 0;
        QCOMPARE(text->textAfterOffset(0, QAccessible::LineBoundary, &start, &end).trimmed(),
                 painted[1]);
        QCOMPARE(text->textBeforeOffset(start, QAccessible::LineBoundary, &start, &end).trimmed(),
                 painted[0]);

        const int lesson = static_cast<int>(whole.indexOf("lesson goes"));
        QCOMPARE(text->textAtOffset(lesson + 2, QAccessible::WordBoundary, &start, &end).trimmed(),
                 QStringLiteral("lesson"));
        QCOMPARE(start, lesson);
        QCOMPARE(text->textAtOffset(lesson, QAccessible::CharBoundary, &start, &end),
                 QStringLiteral("l"));

        // The first character stands at the label's top-left corner, the
        // second to its right on the same line, the first of line two below.
        const QRect first = text->characterRect(0);
        const QRect second = text->characterRect(1);
        QCOMPARE(first.topLeft(), body->rect().topLeft());
        QVERIFY(first.width() > 0);
        QCOMPARE(second.left(), first.right() + 1);
        QCOMPARE(second.top(), first.top());
        text->textAfterOffset(0, QAccessible::LineBoundary, &start, &end);
        QCOMPARE(text->characterRect(start).top(), first.bottom() + 1);
        QCOMPARE(text->offsetAtPoint(second.center()), 1);

        QAccessibleInterface* hint = canvas->child(2);
        const QString hintText =
            QStringLiteral("Double click on the icon to view the example page.");
        QVERIFY(hint->rect().intersects(
            QAccessible::queryAccessibleInterface(p.control("Links", "OLE1"))->rect()));
        QCOMPARE(hint->textInterface()->text(0, hint->textInterface()->characterCount()), hintText);
    }

    // Texts that stand beside others on their rows read as one line over
    // their whole box: each swatch of the colour chart with its code, and
    // the lesson menu's version, which the label shows on two lines.
    void textsBesideOthersReadAsOneLine_data() {
        QTest::addColumn<QString>("lesson");
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("child");
        QTest::addColumn<QString>("text");
        QTest::newRow("red swatch") << "Command2"
                                    << "starting" << 2 << "red, number FF0000";
        QTest::newRow("black swatch") << "Command2"
                                      << "starting" << 7 << "black, number 000000";
        QTest::newRow("version") << ""
                                 << "Form2" << 1 << qt::toQString(content::menuVersion);
    }
    void textsBesideOthersReadAsOneLine() {
        QFETCH(QString, lesson);
        QFETCH(QString, window);
        QFETCH(int, child);
        QFETCH(QString, text);
        Program p;
        openLesson(p, lesson.toStdString());
        QAccessibleInterface* item = canvasOf(p, window.toStdString())->child(child);
        QCOMPARE(item->role(), QAccessible::StaticText);
        QCOMPARE(item->text(QAccessible::Name), text);
        QAccessibleTextInterface* t = item->textInterface();
        QVERIFY(t);
        int start = -1;
        int end = -1;
        QCOMPARE(t->textAtOffset(t->characterCount() - 1, QAccessible::LineBoundary, &start, &end),
                 text);
        QCOMPARE(start, 0);
        QCOMPARE(end, t->characterCount());
        QCOMPARE(t->textAfterOffset(0, QAccessible::LineBoundary, &start, &end), QString());
    }

    // The "." buttons are named after their lessons; those of lessons that
    // are not there yet say so.
    void lessonButtonsAreNamedAndDescribed_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::newRow("Command3") << "Command3"
                                  << "Continuing (alignment, text, images)"
                                  << "";
        QTest::newRow("Command12")
            << "Command12"
            << "How to put your page on the net" << qt::toQString(content::lessonNotThereYet);
        QTest::newRow("Command11") << "Command11"
                                   << "End"
                                   << "";
    }
    void lessonButtonsAreNamedAndDescribed() {
        QFETCH(QString, button);
        QFETCH(QString, name);
        QFETCH(QString, description);
        Program p;
        openLesson(p, "");
        QAccessibleInterface* b =
            QAccessible::queryAccessibleInterface(p.control("Form2", button.toStdString()));
        QCOMPARE(b->role(), QAccessible::Button);
        QCOMPARE(b->text(QAccessible::Name), name);
        QCOMPARE(b->text(QAccessible::Description), description);
    }

    // The example object is a button whose Press action opens its page, as
    // Enter and a double-click do.
    void exampleObjectIsAButtonThatOpensItsPage() {
        auto owned = std::make_unique<quillora::testing::RecordingPageServices>();
        quillora::testing::RecordingPageServices& pages = *owned;
        Program p(std::move(owned));
        openLesson(p, "Command2");
        QAccessibleInterface* object =
            QAccessible::queryAccessibleInterface(p.control("starting", "OLE1"));
        QCOMPARE(object->role(), QAccessible::Button);
        QCOMPARE(object->text(QAccessible::Name),
                 QStringLiteral("homepage1.html: example page, press Enter to open it"));
        QAccessibleActionInterface* actions = object->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        QVERIFY(pages.opened.empty());
        actions->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(pages.opened, (std::vector<std::string>{"homepage1.html"}));
        // It stands in the reading order between its hint and the closing line.
        QAccessibleInterface* canvas = canvasOf(p, "starting");
        const int at = canvas->indexOfChild(object);
        QCOMPARE(canvas->child(at - 1)->text(QAccessible::Name),
                 QStringLiteral("Double click on the icon to view the example page."));
        QCOMPARE(canvas->child(at + 1)->text(QAccessible::Name),
                 QStringLiteral("Close this window to continue"));
    }

    // About changes the greeting's name and text in place. The events that
    // tell assistive tools so need a live accessibility bus, which the
    // offscreen platform has not: tests/x11/atspi_reading.sh checks them.
    void aboutChangesTheGreetingsNameAndText() {
        Program p;
        QAccessibleInterface* greeting = canvasOf(p, "Form1")->child(1);
        p.window("Form1")->findChild<QAction*>("about")->trigger();
        QCOMPARE(canvasOf(p, "Form1")->child(1), greeting);
        QVERIFY(greeting->text(QAccessible::Name).startsWith("Hi, I'm Brennik"));
        QCOMPARE(greeting->textInterface()->text(0, greeting->textInterface()->characterCount()),
                 qt::toQString(content::aboutText));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
