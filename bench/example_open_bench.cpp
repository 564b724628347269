// What a double-click on an example object costs with the page services the
// program ships on Linux, against a desktop of the benchmark's own whose
// default application for text/html is /bin/true:
// - doubleClickToHandlerStarted: from the double-click event reaching the
//   object until the opener's answer, which comes when the started
//   application has ended (the application's own run of /bin/true included);
// - doubleClickOnTheUiThread: how long the double-click keeps the
//   user-interface thread, the safe write included, the lookup not;
// - writeAlone: the safe write of the page alone.
//
// Runs on the offscreen platform with TMPDIR pointing at a folder of its own.
// Besides Google Benchmark's mean, each benchmark reports the median and the
// 99th percentile of the single runs in microseconds.
#include "app/program.h"
#include "content/example_pages.h"
#include "forms/forms.h"
#include "platform/posix/page_file.h"
#include "platform/qt/fonts.h"
#include "platform/qt/qt_window_system.h"
#include "platform/xdg/xdg_page_services.h"
#include "tests/support/fake_browser.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace quillora;

namespace {

QString* temporaryRoot = nullptr;

// Reports the median and 99th percentile of the single runs' times.
class RunTimes {
  public:
    explicit RunTimes(std::size_t expected) { times_.reserve(expected); }
    void add(std::chrono::steady_clock::duration d) {
        times_.push_back(std::chrono::duration<double, std::micro>(d).count());
    }
    void report(benchmark::State& state) {
        if (times_.empty())
            return;
        std::sort(times_.begin(), times_.end());
        state.counters["median_us"] = times_[times_.size() / 2];
        state.counters["p99_us"] = times_[times_.size() * 99 / 100];
    }

  private:
    std::vector<double> times_;
};

// The shipped page services, counting the answers of their opener.
class CountedPages : public app::PageServices {
  public:
    long answers = 0;
    long opened = 0;

    ui::PageWrite writePage(const ui::ExamplePage& page) override { return pages_.writePage(page); }
    void openPage(const std::string& path, std::function<void(bool)> done) override {
        pages_.openPage(path, [this, done = std::move(done)](bool ok) {
            ++answers;
            opened += ok ? 1 : 0;
            done(ok);
        });
    }

  private:
    xdg::XdgPageServices pages_;
};

// The program past the welcome window with "continuing" open.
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
    // Turns the event loop until `count` answers are in, ten seconds at most.
    bool waitForAnswers(long count) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (pages.answers < count && std::chrono::steady_clock::now() < until)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        return pages.answers >= count;
    }
};

// Double-clicks once per run; `untimedWait`: the wait for the answer is
// left out of the time.
void runDoubleClicks(benchmark::State& state, bool untimedWait) {
    Lesson lesson;
    if (!lesson.object) {
        state.SkipWithError("no example object in continuing");
        return;
    }
    RunTimes times(1 << 12);
    for (auto _ : state) {
        const long before = lesson.pages.answers;
        const auto start = std::chrono::steady_clock::now();
        lesson.doubleClick();
        if (untimedWait) {
            times.add(std::chrono::steady_clock::now() - start);
            state.PauseTiming();
        }
        const bool answered = lesson.waitForAnswers(before + 1);
        if (untimedWait)
            state.ResumeTiming();
        else
            times.add(std::chrono::steady_clock::now() - start);
        if (!answered) {
            state.SkipWithError("the opener did not answer");
            return;
        }
    }
    if (lesson.pages.opened != lesson.pages.answers)
        state.SkipWithError("not every double-click started the application");
    times.report(state);
}

void doubleClickToHandlerStarted(benchmark::State& state) { runDoubleClicks(state, false); }
BENCHMARK(doubleClickToHandlerStarted)->MinTime(2.0)->UseRealTime();

void doubleClickOnTheUiThread(benchmark::State& state) { runDoubleClicks(state, true); }
BENCHMARK(doubleClickOnTheUiThread)->MinTime(2.0);

void writeAlone(benchmark::State& state) {
    const std::string root = temporaryRoot->toStdString();
    const ui::ExamplePage& page =
        state.range(0) == 0 ? content::startingPage : content::optimizePage;
    RunTimes times(1 << 16);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto path = posix::writeExamplePage(page, root);
        times.add(std::chrono::steady_clock::now() - start);
        if (!path) {
            state.SkipWithError("the page could not be written");
            return;
        }
        benchmark::DoNotOptimize(path.path().data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long>(page.document.size()));
    times.report(state);
}
// 0: the shortest page (153 bytes), 1: the longest (644 bytes).
BENCHMARK(writeAlone)->Arg(0)->Arg(1)->MinTime(2.0);

} // namespace

// The offscreen platform's notes about window-manager requests it cannot
// carry out say nothing about the figures.
void quietOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && text.startsWith(QLatin1String("This plugin does not support")))
        return;
    std::fputs(qPrintable(qFormatLogMessage(type, context, text) + '\n'), stderr);
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietOffscreenNotes);
    // The desktop is set before anything looks an application up; the
    // application is /bin/true, which ends at once and records nothing.
    testing::FakeBrowser& desktop = testing::fakeBrowser();
    desktop.installProgram("/bin/true", "%f");
    QApplication app(argc, argv);
    qt::QtFonts::registerBuiltInFonts();
    QTemporaryDir root;
    if (!root.isValid()) {
        std::fputs("no temporary folder\n", stderr);
        return 1;
    }
    QString rootPath = root.path();
    temporaryRoot = &rootPath;
    qputenv("TMPDIR", QFile::encodeName(rootPath));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
