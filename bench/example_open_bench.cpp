// How long a double-click on an example object keeps the user-interface
// thread: from the double-click event reaching the object to the return of
// the open request, with the desktop's open service replaced by a handler
// that does nothing; and the safe write of the page alone.
//
// Runs on the offscreen platform with TMPDIR pointing at a folder of its own.
// Besides Google Benchmark's mean, each benchmark reports the median and the
// 99th percentile of the single runs in microseconds.
#include "app/program.h"
#include "content/example_pages.h"
#include "platform/posix/page_file.h"
#include "platform/qt/fonts.h"
#include "platform/qt/page_services.h"
#include "platform/qt/qt_desktop.h"
#include "windows/windows.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace quillora;

namespace {

// Takes the open requests and counts them, nothing more.
class NoOpOpener : public QObject {
    Q_OBJECT

  public:
    long requests = 0;

  public slots:
    void open(const QUrl&) { ++requests; }
};

NoOpOpener* opener = nullptr;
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

void doubleClickToOpenRequest(benchmark::State& state) {
    posix::PageWriter writer;
    qt::QtPageServices pages([&writer](const ui::ExamplePage& page) { return writer.write(page); });
    qt::QtDesktop desktop;
    app::Program program(windows::programWindows(), desktop, pages);
    desktop.attach(program);
    program.start();
    app::FormTable& table = program.table();
    table.click("Form1", "Command2");
    table.click("Form2", "Command3"); // continuing
    QCoreApplication::processEvents();
    QWidget* object = desktop.window("continuing")->findChild<QWidget*>("OLE1");
    if (!object) {
        state.SkipWithError("no example object in continuing");
        return;
    }
    const QPointF local = QRectF(object->rect()).center();
    const QPointF global = object->mapToGlobal(local);
    const long before = opener->requests;
    RunTimes times(1 << 16);
    for (auto _ : state) {
        QMouseEvent click(QEvent::MouseButtonDblClick, local, global, Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        const auto start = std::chrono::steady_clock::now();
        QCoreApplication::sendEvent(object, &click);
        times.add(std::chrono::steady_clock::now() - start);
    }
    if (opener->requests - before != static_cast<long>(state.iterations()))
        state.SkipWithError("not every double-click reached the open service");
    times.report(state);
}
BENCHMARK(doubleClickToOpenRequest)->MinTime(2.0);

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
        benchmark::DoNotOptimize(path->data());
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
    NoOpOpener noOp;
    opener = &noOp;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &noOp, "open");

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    return 0;
}

#include "example_open_bench.moc"
