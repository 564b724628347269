#pragma once

// The program past the welcome window with "continuing" open, on the page
// services the program ships on Linux, for the benchmarks of a double-click
// on its example object.
#include "app/program.h"
#include "forms/forms.h"
#include "platform/qt/fonts.h"
#include "platform/qt/qt_window_system.h"
#include "platform/xdg/xdg_page_services.h"
#include "tests/support/fake_browser.h"
#include "tests/support/offscreen_quiet.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include <sys/resource.h>
#include <time.h>

namespace quillora::bench {

// The CPU time the calling thread has used.
inline std::chrono::nanoseconds threadCpu() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// The page faults the calling thread has taken.
inline long threadFaults() {
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// The shipped page services, counting the answers of their opener.
class CountedPages : public app::PageServices {
  public:
    long answers = 0;
    long opened = 0;

    ui::PageWrite writePage(const ui::ExamplePage& page) override { return pages_.writePage(page); }
    void openPage(const ui::PathText& path, std::shared_ptr<app::PendingActivation> activation,
                  std::function<void(bool)> done) override {
        pages_.openPage(path, std::move(activation), [this, done = std::move(done)](bool ok) {
            ++answers;
            opened += ok ? 1 : 0;
            done(ok);
        });
    }

  private:
    xdg::XdgPageServices pages_;
};

struct Lesson {
    CountedPages pages;
    qt::QtWindowSystem windowSystem;
    app::Program program{forms::programWindows(), windowSystem, pages};
    QWidget* object = nullptr;

    Lesson() {
        windowSystem.attach(program);
        program.start();
        program.table().click("Form1", "Command2");
        program.table().click("Form2", "Command3");
        QCoreApplication::processEvents();
        object = windowSystem.window("continuing")->findChild<QWidget*>("OLE1");
    }
    void doubleClick() {
        const QPointF local = QRectF(object->rect()).center();
        QMouseEvent click(QEvent::MouseButtonDblClick, local, object->mapToGlobal(local),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(object, &click);
    }
    // Turns the event loop until `count` answers are in, ten seconds at most,
    // sleeping while no event comes: the window thread's time is then its
    // own work only. (processEvents with a time limit never sleeps.)
    bool waitForAnswers(long count) {
        QTimer limit;
        limit.setSingleShot(true);
        limit.start(10000);
        while (pages.answers < count && limit.isActive())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return pages.answers >= count;
    }
};

// The main of the benchmarks of the open path: the offscreen platform, whose
// notes about window-manager requests it cannot carry out say nothing about
// the figures, kept quiet; a desktop of the run's own whose default
// application for text/html is /bin/true, which ends at once and records
// nothing, set before anything looks an application up; the program's
// fonts; and a folder of the run's own, handed to `useFolder` before the
// benchmarks run and removed after them.
inline int runOpenPathBenchmarks(int argc, char** argv,
                                 const std::function<void(const QString&)>& useFolder) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::quietOffscreenPlatform();
    testing::fakeBrowser().installProgram("/bin/true", "%f");
    QApplication app(argc, argv);
    qt::QtFonts::registerBuiltInFonts();
    QTemporaryDir folder;
    if (!folder.isValid()) {
        std::fputs("no temporary folder\n", stderr);
        return 1;
    }
    useFolder(folder.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace quillora::bench
