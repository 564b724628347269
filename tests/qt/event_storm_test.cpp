// A seeded storm of what a user can do to the program's windows: clicks on
// any control, Tab, Shift+Tab, Return, Enter and Space on the focused widget,
// the menu, double-clicks on the example objects, close commands, resizes and
// maximising. After every event the window table, the real widgets and a
// small model of the navigation rules must agree; when the program ends, a
// fresh one is started and the storm goes on.
//
// Every run prints its seed. Continuous integration (CI=true) always storms
// with the same seed, so a failure there happens again on the next run; a
// developer's run takes a new seed each time, to find what that one misses.
//
//   QUILLORA_STORM_SEED=N    replays the storm of a printed seed
//   QUILLORA_STORM_EVENTS=N  the number of events (default 5000)
#include "app/form_table.h"
#include "content/example_pages.h"
#include "content/texts.h"
#include "forms/forms.h"
#include "platform/posix/posix_page_file.h"
#include "platform/qt/fonts.h"
#include "platform/qt/qt_form_window.h"
#include "platform/qt/qt_window_system.h"
#include "tests/support/lesson_map.h"
#include "tests/support/qt_program.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace quillora;

namespace {

// What the navigation rules say the open windows are after each action, kept
// apart from the program: the welcome window alone at start; Start Program
// swaps it for the lesson menu; End there ends everything; the lesson
// buttons add their lessons; End on the menu and every close command remove
// one window; the program is over when no window is left.
struct Model {
    std::set<std::string> open{"Form1"};
    bool ended = false;

    void press(const std::string& window, const std::string& control) {
        if (ended || !open.count(window))
            return;
        if (window == "Form1" && (control == "start" || control == "Command2")) {
            open.insert("Form2");
            remove("Form1");
        } else if (window == "Form1" && control == "Command3") {
            open.clear();
            ended = true;
        } else if (window == "Form2" && control == "Command11") {
            remove("Form2");
        } else if (window == "Form2") {
            for (const testing::Lesson& l : testing::lessons())
                if (l.button == control)
                    open.emplace(l.name());
        }
    }

    void remove(const std::string& window) {
        open.erase(window);
        if (open.empty())
            ended = true;
    }
};

// The page each lesson's example object stands for.
const ui::ExamplePage* lessonPage(const std::string& window) {
    const testing::Lesson* l = testing::lesson(window);
    return l ? l->page : nullptr;
}

// The program as it runs, with the real page opener: pages are written to
// the temporary folder and handed to the desktop's open service.
using testing::Program;

void settle() { Program::settle(); }

std::vector<qt::FormWindow*> formWindows() {
    std::vector<qt::FormWindow*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = dynamic_cast<qt::FormWindow*>(w))
            found.push_back(f);
    return found;
}

std::optional<unsigned long long> envNumber(const char* name) {
    const QByteArray value = qgetenv(name);
    bool ok = false;
    const unsigned long long n = value.toULongLong(&ok);
    return ok ? std::optional(n) : std::nullopt;
}

} // namespace

class EventStormTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        quillora::testing::prepareWindowTests(quillora::testing::OffscreenWarnings::Dropped);
        QVERIFY(temp_.isValid());
        oldTmpdir_ = qgetenv("TMPDIR");
        hadTmpdir_ = qEnvironmentVariableIsSet("TMPDIR");
        qputenv("TMPDIR", temp_.path().toLocal8Bit());
        quillora::testing::fakeBrowser().clear();
    }

    void cleanupTestCase() {
        if (hadTmpdir_)
            qputenv("TMPDIR", oldTmpdir_);
        else
            qunsetenv("TMPDIR");
    }

    void stormKeepsTheWindowTableConsistent() {
        const char* source = "given";
        if (const auto given = envNumber("QUILLORA_STORM_SEED")) {
            seed_ = *given;
        } else if (qgetenv("CI") == "true") {
            seed_ = ciSeed;
            source = "fixed for CI";
        } else {
            seed_ = std::random_device{}();
            source = "new";
        }
        const auto events = envNumber("QUILLORA_STORM_EVENTS").value_or(5000);
        qInfo("storm seed %llu (%s), %llu events; replay: QUILLORA_STORM_SEED=%llu", seed_, source,
              events, seed_);
        rng_.seed(seed_);
        restart();
        for (step_ = 1; step_ <= events; ++step_) {
            if (model_.ended) {
                afterEnd();
                if (QTest::currentTestFailed())
                    return;
                ++programs_;
                restart();
                continue;
            }
            event();
            settle();
            mostOpen_ = std::max(mostOpen_, model_.open.size());
            if (QTest::currentTestFailed())
                return;
            if (const std::string v = violation(); !v.empty())
                QFAIL(report(v).c_str());
        }
        qInfo("%d programs ran to their end; at most %zu windows open at once; %d pages opened",
              programs_, mostOpen_, pagesOpened_);
        finishOpens();
        program_.reset();
        settle();
        // Every page asked for started the desktop's application once.
        const std::size_t starts = quillora::testing::fakeBrowser().starts().size();
        if (starts != static_cast<std::size_t>(pagesOpened_))
            QFAIL(report("the application started " + std::to_string(starts) + " times for " +
                         std::to_string(pagesOpened_) + " pages")
                      .c_str());
    }

  private:
    static constexpr unsigned long long ciSeed = 20261218;

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

    // Waits for the answers to the opens of the program running now: the
    // application, a recorder, started and ended well for each.
    void finishOpens() {
        if (!pages_)
            return;
        if (!pages_->waitForAnswers())
            QFAIL(report("an open got no answer").c_str());
        if (std::count(pages_->answers.begin(), pages_->answers.end(), false) != 0)
            QFAIL(report("an open failed").c_str());
    }

    void restart() {
        finishOpens();
        program_.reset();
        settle();
        auto pages = quillora::testing::realPageServices();
        pages_ = pages.get();
        asked_ = 0;
        program_ = std::make_unique<Program>(std::move(pages));
        model_ = Model{};
        settle();
        log("start");
    }

    // One open window, as the model knows them; the order is fixed, so a
    // seed always gives the same storm.
    std::string anyOpenWindow() {
        const std::vector<std::string> open(model_.open.begin(), model_.open.end());
        return open[static_cast<std::size_t>(pick(static_cast<int>(open.size())))];
    }

    qt::FormWindow* window(const std::string& name) const {
        return program_->windowSystem.window(name);
    }

    void event() {
        const std::string name = anyOpenWindow();
        qt::FormWindow* w = window(name);
        QVERIFY2(w, report("no widget for open window " + name).c_str());
        const int roll = pick(100);
        // Close commands are rare enough that runs get to many open lessons.
        if (roll < 32)
            click(name, w);
        else if (roll < 58)
            key(name, w);
        else if (roll < 66)
            menu(name, w);
        else if (roll < 78)
            doubleClick(name, w);
        else if (roll < 85)
            closeCommand(name, w);
        else if (roll < 95)
            resize(name, w);
        else
            maximise(name, w);
    }

    // A left click on a button, an example object or anywhere on the client
    // area; only a button does something.
    void click(const std::string& name, qt::FormWindow* w) {
        std::vector<QWidget*> targets;
        for (QWidget* c : w->canvas()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            targets.push_back(c);
        targets.push_back(w->canvas());
        QWidget* target = targets[static_cast<std::size_t>(pick(static_cast<int>(targets.size())))];
        const QPoint at(pick(std::max(1, target->width())), pick(std::max(1, target->height())));
        const std::string control = target->objectName().toStdString();
        log("click " + name + "." + control);
        const bool button = qobject_cast<QPushButton*>(target) != nullptr;
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
        if (button)
            model_.press(name, control);
    }

    // A key on the widget that has the focus in the window.
    void key(const std::string& name, qt::FormWindow* w) {
        static const std::pair<Qt::Key, Qt::KeyboardModifier> keys[] = {
            {Qt::Key_Tab, Qt::NoModifier},    {Qt::Key_Tab, Qt::ShiftModifier},
            {Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::NoModifier},
            {Qt::Key_Space, Qt::NoModifier},
        };
        static const char* const keyNames[] = {"Tab", "Shift+Tab", "Return", "Enter", "Space"};
        const int k = pick(5);
        QWidget* target = w->focusWidget() ? w->focusWidget() : w;
        const std::string control = target->objectName().toStdString();
        log(std::string(keyNames[k]) + " on " + name + "." + control);
        const bool press = k >= 2;
        const bool button = qobject_cast<QPushButton*>(target) != nullptr;
        const bool example = target != w && control == "OLE1";
        QTest::keyClick(target, keys[k].first, keys[k].second);
        if (press && button)
            model_.press(name, control);
        if (press && example)
            expectPage(name);
        if (!press && w->focusWidget() && w->focusWidget()->window() != w)
            QFAIL(report("Tab took the focus out of " + name).c_str());
    }

    // A menu item; in this program only the welcome window has a menu.
    void menu(const std::string& name, qt::FormWindow* w) {
        const QList<QAction*> all = w->findChildren<QAction*>();
        std::vector<QAction*> items;
        for (QAction* a : all)
            if (!a->objectName().isEmpty() && !a->menu())
                items.push_back(a);
        if (items.empty()) {
            click(name, w);
            return;
        }
        // About is picked three times as often as Start Program, which ends
        // the welcome window's part of the run.
        QAction* item = nullptr;
        for (QAction* a : items)
            if (a->objectName() == QLatin1String("about") && pick(4) != 0)
                item = a;
        if (!item)
            item = items[static_cast<std::size_t>(pick(static_cast<int>(items.size())))];
        const std::string control = item->objectName().toStdString();
        log("menu " + name + "." + control);
        item->trigger();
        model_.press(name, control);
        if (control == "about") {
            const ui::LiveWindow* live = program_->table.live(name);
            if (!live || live->caption(*live->find("active")) != content::aboutText)
                QFAIL(report("About did not put its text into the label").c_str());
        }
    }

    void doubleClick(const std::string& name, qt::FormWindow* w) {
        QWidget* object = w->findChild<QWidget*>(QStringLiteral("OLE1"));
        if (!object) {
            key(name, w);
            return;
        }
        log("double-click " + name + ".OLE1");
        QTest::mouseDClick(object, Qt::LeftButton, {}, QPoint(object->width() / 2, 4));
        expectPage(name);
    }

    void closeCommand(const std::string& name, qt::FormWindow* w) {
        log("close " + name);
        w->close();
        model_.remove(name);
    }

    void resize(const std::string& name, qt::FormWindow* w) {
        const QSize size(pick(120, 1200), pick(100, 900));
        log("resize " + name + " " + std::to_string(size.width()) + "x" +
            std::to_string(size.height()));
        if (w->isMaximized())
            w->showNormal();
        w->resize(size);
    }

    void maximise(const std::string& name, qt::FormWindow* w) {
        log(std::string(w->isMaximized() ? "restore " : "maximise ") + name);
        if (w->isMaximized())
            w->showNormal();
        else
            w->showMaximized();
    }

    // The example object of the window has just been activated: its page must
    // have been written to the private temporary folder and handed to the
    // open service, byte for byte.
    void expectPage(const std::string& name) {
        const ui::ExamplePage* page = lessonPage(name);
        if (!page)
            QFAIL(report("an example object in " + name).c_str());
        ++pagesOpened_;
        ++asked_;
        if (pages_->asked.size() != asked_)
            QFAIL(report("the page services were asked to open " +
                         std::to_string(pages_->asked.size()) + " pages, not " +
                         std::to_string(asked_))
                      .c_str());
        const QString expected =
            QDir(temp_.path())
                .filePath(QString::fromStdString(posix::privateFolderName() + "/" +
                                                 std::string(page->fileName.bytes())));
        const std::string& asked = pages_->asked.back();
        if (QFile::decodeName(QByteArray::fromStdString(asked)) != expected)
            QFAIL(report("opened " + asked + " for " + name).c_str());
        QFile file(expected);
        const QByteArray document(page->document.data(),
                                  static_cast<qsizetype>(page->document.size()));
        if (!file.open(QIODevice::ReadOnly) || file.readAll() != document)
            QFAIL(report("the page of " + name + " was not written as it is").c_str());
    }

    // What must hold after every event.
    std::string violation() const {
        const app::FormTable& table = program_->table;
        if (table.ended() != model_.ended)
            return model_.ended ? "the program goes on with no window" : "the program ended";
        if (program_->windowSystem.quitRequested() != model_.ended)
            return "the event loop was asked to quit at the wrong time";
        const auto names = table.openWindows();
        const std::set<std::string> open(names.begin(), names.end());
        if (open.size() != names.size())
            return "a window is open twice in the table";
        if (open != model_.open)
            return "the table's open windows are " + list(open) + ", not " + list(model_.open);
        std::map<std::string, int> instances;
        for (qt::FormWindow* f : formWindows()) {
            const std::string name(f->name());
            if (++instances[name] > 1)
                return "two windows " + name;
            if (!open.count(name))
                return "window " + name + " outlived its closing";
            if (!f->isVisible())
                return "open window " + name + " is not visible";
            if (window(name) != f)
                return "window " + name + " is not the desktop's";
        }
        if (instances.size() != open.size())
            return "an open window has no widget";
        return {};
    }

    // The program has ended: nothing of it may run any more, whatever still
    // reaches the table or the window system.
    void afterEnd() {
        log("after the end");
        const std::size_t asked = pages_->asked.size();
        Program& p = *program_;
        p.table.click("Form1", "Command2");
        p.table.click("Form2", "Command1");
        p.table.show("Form2");
        p.table.closeCommand("Form1");
        p.table.end();
        p.program.click("Form2", "Command3");
        p.program.openExample("starting", *ui::LiveWindow(forms::starting).find("OLE1"));
        settle();
        if (!p.table.ended() || !p.table.openWindows().empty())
            QFAIL(report("a window opened after the end").c_str());
        if (!formWindows().empty())
            QFAIL(report("a window is left after the end").c_str());
        if (pages_->asked.size() != asked)
            QFAIL(report("a page was opened after the end").c_str());
    }

    static std::string list(const std::set<std::string>& names) {
        std::string out = "{";
        for (const std::string& n : names)
            out += (out.size() > 1 ? " " : "") + n;
        return out + "}";
    }

    void log(std::string what) {
        trace_.push_back(std::to_string(step_) + ": " + std::move(what));
        if (trace_.size() > 25)
            trace_.pop_front();
    }

    std::string report(const std::string& what) const {
        std::ostringstream out;
        out << what << " (seed " << seed_ << ", event " << step_
            << "; replay with QUILLORA_STORM_SEED=" << seed_ << ")\nlast events:";
        for (const std::string& t : trace_)
            out << "\n  " << t;
        return out.str();
    }

    QTemporaryDir temp_;
    QByteArray oldTmpdir_;
    bool hadTmpdir_ = false;
    // The page services of the program running now, and how many pages it
    // was asked to open.
    quillora::testing::ShippedPages* pages_ = nullptr;
    std::size_t asked_ = 0;

    unsigned long long seed_ = 0;
    unsigned long long step_ = 0;
    std::mt19937_64 rng_;
    std::unique_ptr<Program> program_;
    Model model_;
    std::deque<std::string> trace_;
    int programs_ = 0;
    int pagesOpened_ = 0;
    std::size_t mostOpen_ = 0;
};

QTEST_MAIN(EventStormTest)
#include "event_storm_test.moc"
