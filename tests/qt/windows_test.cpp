// The program's windows on real widgets: what the user sees at start,
// keyboard and mouse on the buttons, the menu, stacking and closing.
#include "platform/qt/example_widget.h"
#include "platform/qt/key_repeats.h"
#include "tests/support/qt_program.h"

#include "art/pictures.h"
#include "content/example_pages.h"
#include "platform/qt/paint_executor.h"
#include "ui/focus_cue.h"

#include <QAccessible>
#include <QAction>
#include <QKeyEvent>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextDocumentFragment>
#include <QToolTip>

using quillora::testing::Program;

namespace {

// What the window shows on the screen right now: the pixels of its backing
// store as the last real repaint left them, in window coordinates.
QImage onScreen(QWidget* window, const QRect& rect) {
    return window->screen()
        ->grabWindow(window->winId(), rect.x(), rect.y(), rect.width(), rect.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage premultiplied(const quillora::art::Image& image) {
    return QImage(reinterpret_cast<const uchar*>(image.pixels.data()), image.width, image.height,
                  image.width * 4, QImage::Format_ARGB32_Premultiplied);
}

} // namespace

namespace {

// The words of a control's tooltip, whatever markup carries them.
QString toolTipWords(const QWidget* widget) {
    return QTextDocumentFragment::fromHtml(widget->toolTip()).toPlainText();
}

// The toolkit's tooltip window while it shows one.
QWidget* visibleToolTip() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits("QTipLabel"))
            return w;
    return nullptr;
}

} // namespace

class WindowsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        quillora::testing::prepareWindowTests(quillora::testing::OffscreenWarnings::Shown);
    }

    void startShowsTheWelcomeWindowAlone() {
        Program p;
        QCOMPARE(Program::visibleTopLevels(), 1);
        auto* form1 = p.window("Form1");
        QVERIFY(form1);
        QCOMPARE(form1->windowTitle(), QStringLiteral("Quillora. By Brennik"));
        // The client area is the described 8340 x 6720 twips, under the menu bar.
        QCOMPARE(form1->canvas()->size(), QSize(556, 448));
        QVERIFY(form1->menuBar()->isVisible());
        QCOMPARE(form1->canvas()->mapTo(form1, QPoint(0, 0)).y(),
                 form1->menuBar()->geometry().bottom() + 1);
        QCOMPARE(QApplication::focusWidget(), p.control("Form1", "Command2"));
    }

    void menuHoldsStartProgramAndAbout() {
        Program p;
        const QList<QAction*> top = p.window("Form1")->menuBar()->actions();
        QCOMPARE(top.size(), 1);
        QCOMPARE(top[0]->text(), QStringLiteral("Options"));
        QStringList items;
        for (QAction* a : top[0]->menu()->actions())
            items << a->text();
        QCOMPARE(items, (QStringList{"Start Program", "About"}));
    }

    // The keyboard reaches the menu as on the desktops: F10 opens it with
    // Start Program chosen, Alt alone puts the menu bar on Options.
    void menuOpensFromTheKeyboard() {
        Program p;
        QMenuBar* bar = p.window("Form1")->menuBar();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(popup);
        QCOMPARE(popup->objectName(), QStringLiteral("options"));
        QCOMPARE(popup->activeAction()->text(), QStringLiteral("Start Program"));
        QTest::keyClick(popup, Qt::Key_Escape);
        QTest::keyClick(popup, Qt::Key_Escape);
        QVERIFY(!QApplication::activePopupWidget());

        p.window("Form1")->activateWindow();
        p.control("Form1", "Command2")->setFocus();
        QWidget* focus = QApplication::focusWidget();
        QTest::keyPress(focus, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(focus, Qt::Key_Alt);
        QVERIFY(bar->activeAction());
        QCOMPARE(bar->activeAction()->text(), QStringLiteral("Options"));
    }

    // The chosen menu title and item, as F10 opens the menu: their text
    // stands out from their highlight by 4.5:1 at least, on the pixels.
    void menuHighlightIsReadable() {
        Program p;
        QMenuBar* bar = p.window("Form1")->menuBar();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(popup && popup->activeAction() && bar->activeAction());
        const struct {
            const char* what;
            QImage shot;
            QRect chosen;
        } menus[] = {
            {"title", bar->grab().toImage(), bar->actionGeometry(bar->activeAction())},
            {"item", popup->grab().toImage(), popup->actionGeometry(popup->activeAction())},
        };
        for (const auto& m : menus) {
            // The highlight is the colour most of the chosen area has; the
            // text, the colour that stands out from it most.
            QMap<QRgb, int> count;
            for (int y = m.chosen.top(); y <= m.chosen.bottom(); ++y)
                for (int x = m.chosen.left(); x <= m.chosen.right(); ++x)
                    ++count[m.shot.pixel(x, y)];
            const QRgb highlight =
                std::max_element(count.keyValueBegin(), count.keyValueEnd(), [](auto a, auto b) {
                    return a.second < b.second;
                })->first;
            double best = 1;
            for (auto it = count.keyBegin(); it != count.keyEnd(); ++it)
                best = std::max(
                    best, quillora::ui::contrastRatio(quillora::qt::toColour(QColor(*it)),
                                                      quillora::qt::toColour(QColor(highlight))));
            qInfo("%s: highlight %s, text %.2f:1", m.what, qPrintable(QColor(highlight).name()),
                  best);
            QVERIFY2(best >= 4.5, m.what);
        }
        QTest::keyClick(popup, Qt::Key_Escape);
        QTest::keyClick(popup, Qt::Key_Escape);
    }

    // Tab runs through the focusable controls by TabIndex and wraps.
    void tabOrderWraps_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("Form1") << "Form1" << QStringList{"Command2", "Command3", "Command2"};
        QTest::newRow("Form2") << "Form2"
                               << QStringList{"Command1", "Command2",  "Command3",  "Command4",
                                              "Command5", "Command6",  "Command7",  "Command8",
                                              "Command9", "Command10", "Command11", "Command12",
                                              "Command1"};
    }
    void tabOrderWraps() {
        QFETCH(QString, window);
        QFETCH(QStringList, order);
        Program p;
        if (window == "Form2") {
            p.table.click("Form1", "Command2");
            Program::settle();
        }
        QWidget* w = p.window(window.toStdString());
        w->activateWindow();
        QCOMPARE(QApplication::focusWidget()->objectName(), order.front());
        for (qsizetype i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), order[i]);
        }
        for (qsizetype i = order.size() - 2; i >= 0; --i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            QCOMPARE(QApplication::focusWidget()->objectName(), order[i]);
        }
    }

    // Enter, Return and Space each press the focused button exactly once.
    // The keypad's Enter arrives with the keypad flag, which is not a
    // modifier held down.
    void keysPressTheFocusedButton_data() { quillora::testing::addPressKeyRows(); }
    void keysPressTheFocusedButton() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Program p;
        QTest::keyClick(p.control("Form1", "Command2"), Qt::Key(key),
                        Qt::KeyboardModifiers(modifiers));
        Program::settle();
        QVERIFY(!p.window("Form1"));
        QVERIFY(p.window("Form2"));
        QCOMPARE(Program::visibleTopLevels(), 1);
        QCOMPARE(QApplication::focusWidget(), p.control("Form2", "Command1"));
    }

    // A key held down on the welcome window presses its button once: the X
    // server repeats it as a release and a press of one time, into the
    // lesson menu that took its place, and those press nothing there. Let
    // go and pressed again, the key presses the menu's button.
    void aKeyHeldIntoTheLessonMenuPressesOnce_data() { quillora::testing::addPressKeyRows(); }
    void aKeyHeldIntoTheLessonMenuPressesOnce() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Program p;
        quillora::qt::KeyRepeatFilter asOnX11(true);
        const auto send = [&](std::string_view window, QEvent::Type type, quint64 time) {
            // The toolkit's own repeat detection missed the pair: unflagged.
            QKeyEvent e(type, key, Qt::KeyboardModifiers(modifiers), 36, 0, 0);
            e.setTimestamp(time);
            QCoreApplication::sendEvent(p.window(window)->windowHandle(), &e);
            Program::settle();
        };
        send("Form1", QEvent::KeyPress, 1000);
        QVERIFY(!p.window("Form1"));
        for (quint64 repeat : {1660, 1700, 1740}) {
            send("Form2", QEvent::KeyRelease, repeat);
            send("Form2", QEvent::KeyPress, repeat);
        }
        QVERIFY(!p.window("introduction"));
        QCOMPARE(QApplication::focusWidget(), p.control("Form2", "Command1"));
        send("Form2", QEvent::KeyRelease, 1800);
        send("Form2", QEvent::KeyPress, 1900);
        QVERIFY(p.window("introduction"));
    }

    // Every window's icon holds both images of its balloon, the 32 x 32 one
    // for the task switcher and the 16 x 16 one for the title bar, each
    // pixel for pixel as drawn, not one scaled from the other.
    void windowIconsHoldBothSizes_data() {
        QTest::addColumn<int>("window");
        int i = 0;
        for (const auto& e : quillora::forms::programWindows())
            QTest::newRow(e.description->name.data()) << i++;
    }
    void windowIconsHoldBothSizes() {
        QFETCH(int, window);
        const auto& d = *quillora::forms::programWindows()[std::size_t(window)].description;
        quillora::ui::LiveWindow live(d);
        quillora::app::NoWindowEvents events;
        quillora::qt::FormWindow w(live, events);
        const QIcon icon = w.windowIcon();
        const QList<QSize> sizes = icon.availableSizes();
        QVERIFY2(sizes.contains(QSize(32, 32)) && sizes.contains(QSize(16, 16)),
                 qPrintable(QStringLiteral("%1 sizes").arg(sizes.size())));
        const QImage big = icon.pixmap(QSize(32, 32))
                               .toImage()
                               .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage small = icon.pixmap(QSize(16, 16))
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(big, premultiplied(quillora::art::image(d.icon)));
        QCOMPARE(small, premultiplied(quillora::art::smallImage(d.icon)));
        w.detach();
    }

    // Asking for a window that the user has minimised brings it back at its
    // normal size, in front.
    void showRestoresAMinimisedLesson() {
        Program p;
        p.table.click("Form1", "Command2");
        Program::settle();
        QTest::mouseClick(p.control("Form2", "Command5"), Qt::LeftButton);
        Program::settle();
        auto* text = p.window("text");
        QVERIFY(text);
        const QRect normal = text->geometry();
        text->showMinimized();
        Program::settle();
        QVERIFY(text->isMinimized());
        QTest::mouseClick(p.control("Form2", "Command5"), Qt::LeftButton);
        Program::settle();
        QCOMPARE(p.window("text"), text); // the same instance, not a new one
        QVERIFY(!text->isMinimized());
        QVERIFY(text->isVisible());
        QCOMPARE(text->geometry(), normal);
    }

    void noButtonIsADefaultButton() {
        Program p;
        for (auto* b : p.window("Form1")->findChildren<QPushButton*>()) {
            QVERIFY(!b->isDefault());
            QVERIFY(!b->autoDefault());
        }
    }

    void aboutReplacesTheGreeting() {
        Program p;
        auto* about = p.window("Form1")->findChild<QAction*>("about");
        QVERIFY(about);
        about->trigger();
        about->trigger();
        const auto* live = p.table.live("Form1");
        QCOMPARE(live->caption(*live->find("active")), quillora::content::aboutText);
        QCOMPARE(Program::visibleTopLevels(), 1);
    }

    // About changes what the greeting's label shows on the screen: the
    // window repaints it by itself, and the new pixels are the About text's.
    void aboutRepaintsTheGreetingOnScreen() {
        Program p;
        auto* form1 = p.window("Form1");
        QVERIFY(QTest::qWaitForWindowExposed(form1));
        // The label "active" in the client area, in window coordinates.
        const QRect inCanvas(56, 64, 457, 65);
        const QRect box(form1->canvas()->mapTo(form1, inCanvas.topLeft()), inCanvas.size());
        const auto expected = [&] {
            return form1->canvas()->grab(inCanvas).toImage().convertToFormat(QImage::Format_RGB32);
        };
        QTRY_COMPARE(onScreen(form1, box), expected());
        const QImage greeting = onScreen(form1, box);
        form1->findChild<QAction*>("about")->trigger();
        QTRY_VERIFY(onScreen(form1, box) != greeting);
        QCOMPARE(onScreen(form1, box), expected());
    }

    void endAndCloseBoxEndTheProgram_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("End button") << false;
        QTest::newRow("close box") << true;
    }
    void endAndCloseBoxEndTheProgram() {
        QFETCH(bool, closeBox);
        Program p;
        if (closeBox)
            p.window("Form1")->close();
        else
            QTest::mouseClick(p.control("Form1", "Command3"), Qt::LeftButton);
        Program::settle();
        QVERIFY(p.table.ended());
        QVERIFY(p.windowSystem.quitRequested());
        QCOMPARE(Program::visibleTopLevels(), 0);
    }

    // Lesson buttons open their windows beside the menu, each at most once;
    // a closed lesson comes back at its described place.
    void lessonWindowsOpenOnceAndReopenFresh() {
        Program p;
        p.table.click("Form1", "start");
        Program::settle();
        QTest::mouseClick(p.control("Form2", "Command2"), Qt::LeftButton);
        QTest::mouseClick(p.control("Form2", "Command3"), Qt::LeftButton);
        QTest::mouseClick(p.control("Form2", "Command2"), Qt::LeftButton);
        Program::settle();
        QCOMPARE(Program::visibleTopLevels(), 3);
        auto* starting = p.window("starting");
        QCOMPARE(starting->canvas()->size(), QSize(649, 647));
        starting->move(400, 300);
        starting->close();
        Program::settle();
        QVERIFY(!p.window("starting"));
        QTest::mouseClick(p.control("Form2", "Command2"), Qt::LeftButton);
        Program::settle();
        QCOMPARE(p.window("starting")->geometry().topLeft(), QPoint(77, 101));
        QCOMPARE(p.window("starting")->windowTitle(), QStringLiteral("starting"));
    }

    void endOnLessonMenuLeavesLessonsOpen() {
        Program p;
        p.table.click("Form1", "Command2");
        Program::settle();
        QTest::mouseClick(p.control("Form2", "Command4"), Qt::LeftButton);
        QTest::mouseClick(p.control("Form2", "Command11"), Qt::LeftButton);
        Program::settle();
        QVERIFY(!p.table.ended());
        QVERIFY(p.window("Links"));
        p.window("Links")->close();
        Program::settle();
        QVERIFY(p.table.ended());
    }

    // Of two overlapping windowed controls the earlier listed lies in front,
    // and windowed controls cover the labels under them.
    void stacking_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QString>("expected");
        // Command2 is listed before Command1 and lies below it: the shared
        // pixel row belongs to Command2.
        QTest::newRow("shared row of lesson buttons") << "Form2" << QPoint(120, 176) << "Command2";
        QTest::newRow("row above the overlap") << "Form2" << QPoint(120, 175) << "Command1";
        QTest::newRow("object over its hint label") << "starting" << QPoint(330, 570) << "OLE1";
    }
    void stacking() {
        QFETCH(QString, window);
        QFETCH(QPoint, at);
        QFETCH(QString, expected);
        Program p;
        p.table.click("Form1", "Command2");
        if (window == "starting")
            p.table.click("Form2", "Command2");
        Program::settle();
        auto* canvas = p.window(window.toStdString())->canvas();
        QWidget* hit = canvas->childAt(at);
        QVERIFY(hit);
        QCOMPARE(hit->objectName(), expected);
    }

    // When nothing could open the page, the example object says where it was
    // saved, as its tooltip and to screen readers; an open that works takes
    // the words away again. The path is the file system's UTF-8, and its
    // letters reach both as they are, not as Windows-1252 bytes.
    void failedOpenShowsWhereThePageIs() {
        auto owned = std::make_unique<quillora::testing::RecordingPageServices>();
        quillora::testing::RecordingPageServices& pages = *owned;
        pages.folder = "/home/Jos\xC3\xA9/";
        Program p(std::move(owned));
        p.table.click("Form1", "Command2");
        p.table.click("Form2", "Command2");
        Program::settle();
        QWidget* object = p.control("starting", "OLE1");
        QVERIFY(object);
        QVERIFY(object->toolTip().isEmpty());

        pages.opens = false;
        QTest::mouseDClick(object, Qt::LeftButton, {}, object->rect().center());
        QCOMPARE(pages.opened, std::vector<std::string>{"/home/Jos\xC3\xA9/homepage1.html"});
        const QString notice = QString::fromUtf16(
            u"Your page is saved as /home/Jos\u00E9/homepage1.html. Type this address into your "
            u"web browser to see it.");
        QCOMPARE(toolTipWords(object), notice);
        QCOMPARE(object->accessibleDescription(), notice);
        // Resting the mouse on the object shows the notice wrapped to a
        // readable width, on the screen.
        const QPoint inside = object->rect().center();
        QHelpEvent help(QEvent::ToolTip, inside, object->mapToGlobal(inside));
        QApplication::sendEvent(object, &help);
        QWidget* tip = nullptr;
        QTRY_VERIFY((tip = visibleToolTip()) != nullptr);
        QVERIFY2(tip->width() <= 640, qPrintable(QString::number(tip->width())));
        QVERIFY(tip->height() > 2 * tip->fontMetrics().height());
        QVERIFY(tip->screen()->availableGeometry().contains(tip->geometry()));
        QToolTip::hideText();

        pages.opens = true;
        QTest::keyClick(object, Qt::Key_Return);
        QCOMPARE(pages.opened.size(), std::size_t(2));
        QVERIFY(object->toolTip().isEmpty());
        QVERIFY(object->accessibleDescription().isEmpty());
    }

    // A failed open shows the notice beside the object at once, wrapped to
    // a readable width, on the screen and a notification to assistive
    // tools; the next key or click anywhere, or the timeout, takes it away,
    // and the next failure brings it back.
    void noticeShowsBesideTheObjectUntilTheNextInput_data() {
        QTest::addColumn<QString>("dismiss");
        QTest::newRow("a key") << "key";
        QTest::newRow("a click elsewhere") << "click";
        QTest::newRow("the timeout") << "timeout";
    }
    void noticeShowsBesideTheObjectUntilTheNextInput() {
        QFETCH(QString, dismiss);
        auto owned = std::make_unique<quillora::testing::RecordingPageServices>();
        owned->opens = false;
        Program p(std::move(owned));
        p.table.click("Form1", "Command2");
        p.table.click("Form2", "Command2");
        Program::settle();
        auto* object = dynamic_cast<quillora::qt::ExampleWidget*>(p.control("starting", "OLE1"));
        QVERIFY(object);
        QVERIFY(!object->noticePopup());
        const QString notice = QString::fromStdString(
            quillora::app::pageNotice(quillora::content::startingPage,
                                      quillora::ui::PathText("homepage1.html"))
                .bytes());

        for (int round = 0; round < 2; ++round) {
            QTest::keyClick(object, Qt::Key_Return);
            quillora::qt::NoticePopup* popup = object->noticePopup();
            QVERIFY(popup && popup->isVisible());
            QCOMPARE(popup->text(), notice);
            QCOMPARE(popup->width(), 360);
            QVERIFY(popup->height() > 2 * popup->fontMetrics().height());
            QVERIFY(popup->screen()->availableGeometry().contains(popup->geometry()));
            const QRect at(object->mapToGlobal(QPoint(0, 0)), object->size());
            QCOMPARE(popup->y(), at.bottom() + 1);
            QVERIFY(popup->x() <= at.x());
            QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(popup);
            QCOMPARE(shown->role(), QAccessible::Notification);
            QCOMPARE(shown->text(QAccessible::Name), notice);
            // It is its object's child, in a frame of its own, and its words
            // can be reviewed.
            QAccessibleInterface* owner = QAccessible::queryAccessibleInterface(object);
            QAccessibleInterface* frame = shown->parent();
            QCOMPARE(frame->role(), QAccessible::Window);
            QCOMPARE(frame->parent(), owner);
            QCOMPARE(owner->childCount(), 1);
            QCOMPARE(owner->indexOfChild(frame), 0);
            QCOMPARE(frame->indexOfChild(shown), 0);
            QVERIFY(shown->textInterface());
            QCOMPARE(shown->textInterface()->text(0, shown->textInterface()->characterCount()),
                     notice);

            if (dismiss == "key") {
                QTest::keyClick(p.window("starting"), Qt::Key_A);
            } else if (dismiss == "click") {
                QTest::mouseClick(p.window("starting")->canvas(), Qt::LeftButton, {}, QPoint(5, 5));
            } else {
                popup->setTimeout(20);
                QTest::keyClick(object, Qt::Key_Return); // shown again, with the short timeout
                QVERIFY(popup->isVisible());
            }
            QTRY_VERIFY(!popup->isVisible());
            // The words stay with the object for those who ask for them.
            QCOMPARE(toolTipWords(object), notice);
            QCOMPARE(object->accessibleDescription(), notice);
        }
        // The notice goes with its window.
        QTest::keyClick(object, Qt::Key_Return);
        QPointer<quillora::qt::NoticePopup> popup = object->noticePopup();
        QVERIFY(popup && popup->isVisible());
        p.window("starting")->close();
        QVERIFY(!popup || !popup->isVisible());
        Program::settle();
        QVERIFY(!popup);
    }

    // Enlarging the window moves nothing and shows black in the new area.
    void resizingMovesNothing() {
        Program p;
        auto* form1 = p.window("Form1");
        auto* end = p.control("Form1", "Command3");
        const QRect before = end->geometry();
        form1->resize(900, 800);
        Program::settle();
        QCOMPARE(end->geometry(), before);
        const QImage shot = form1->canvas()->grab().toImage();
        QCOMPARE(shot.size(), form1->canvas()->size());
        QCOMPARE(shot.pixelColor(850, 700), QColor(Qt::black));
    }
};

QTEST_MAIN(WindowsTest)
#include "windows_test.moc"
