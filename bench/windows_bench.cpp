// How long the program's windows take on the offscreen platform: building
// each window from its description and painting it, painting it again
// with nothing changed, a lesson button press
// until the lesson window is painted, and About until the greeting label is
// painted anew. Every figure is one run per repetition, so the reported
// median, minimum and maximum are over single runs.
//
//   build-bench/bench/quillora_windows_bench [--benchmark_filter=REGEX]
#include "app/form_table.h"
#include "forms/forms.h"
#include "platform/qt/fonts.h"
#include "platform/qt/qt_form_window.h"
#include "platform/qt/qt_window_system.h"
#include "tests/support/lesson_map.h"
#include "tests/support/qt_program.h"

#include <QAction>
#include <QApplication>
#include <QPaintEvent>
#include <QPixmap>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace quillora;
using Clock = std::chrono::steady_clock;

constexpr int runs = 200;

// The program on the offscreen platform, without the event loop; the
// example objects open nothing.
struct Program : testing::Program {};

// Notes when the client area of a named window has been painted.
class PaintWatch : public QObject {
  public:
    explicit PaintWatch(QString window) : window_(std::move(window)) {
        qApp->installEventFilter(this);
    }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    bool painted() const { return painted_; }

    // Turns the event loop until the paint has happened; the backing store
    // is flushed in the same turn.
    void waitForPaint() {
        while (!painted_)
            QCoreApplication::processEvents();
    }

  protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint && object->objectName() == QLatin1String("client")) {
            const auto* widget = static_cast<QWidget*>(object);
            if (widget->window()->objectName() == window_)
                painted_ = true;
        }
        return false;
    }

  private:
    QString window_;
    bool painted_ = false;
};

double seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

void buildAndPaint(benchmark::State& state, const ui::WindowDescription* description) {
    app::NoWindowEvents events;
    for (auto _ : state) {
        const auto start = Clock::now();
        ui::LiveWindow live(*description);
        auto window = std::make_unique<qt::FormWindow>(live, events);
        QPixmap shot = window->grab();
        const auto end = Clock::now();
        benchmark::DoNotOptimize(shot);
        state.SetIterationTime(seconds(start, end));
        window->detach();
    }
}

// A window already shown painted again with nothing changed, as when it is
// uncovered or its focus ring moves: every control's paint, no list made.
void repaint(benchmark::State& state, const ui::WindowDescription* description) {
    app::NoWindowEvents events;
    ui::LiveWindow live(*description);
    qt::FormWindow window(live, events);
    window.show();
    window.grab();
    for (auto _ : state) {
        const auto start = Clock::now();
        QPixmap shot = window.grab();
        const auto end = Clock::now();
        benchmark::DoNotOptimize(shot);
        state.SetIterationTime(seconds(start, end));
    }
    window.detach();
}

void lessonButtonToPaint(benchmark::State& state, std::string button, QString lesson) {
    Program p;
    p.table.click("Form1", "Command2");
    Program::settle();
    QWidget* press =
        p.windowSystem.window("Form2")->findChild<QWidget*>(QString::fromStdString(button));
    for (auto _ : state) {
        PaintWatch watch(lesson);
        const auto start = Clock::now();
        QTest::mouseClick(press, Qt::LeftButton);
        watch.waitForPaint();
        const auto end = Clock::now();
        state.SetIterationTime(seconds(start, end));
        p.windowSystem.window(lesson.toStdString())->close();
        Program::settle();
    }
}

void aboutToRepaint(benchmark::State& state) {
    for (auto _ : state) {
        PaintWatch shown(QStringLiteral("Form1"));
        Program p;
        shown.waitForPaint();
        auto* about = p.windowSystem.window("Form1")->findChild<QAction*>(QStringLiteral("about"));
        PaintWatch watch(QStringLiteral("Form1"));
        const auto start = Clock::now();
        about->trigger();
        watch.waitForPaint();
        const auto end = Clock::now();
        state.SetIterationTime(seconds(start, end));
    }
}

// The offscreen platform warns on every window about what it cannot do
// (raise, size hints); that is noise among the figures.
void quietPlatform(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (!message.startsWith(QLatin1String("This plugin does not support")))
        std::fprintf(stderr, "%s\n", qPrintable(message));
    (void)type;
}

double minimum(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }
double maximum(const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); }

void singleRuns(benchmark::internal::Benchmark* b) {
    b->Iterations(1)
        ->Repetitions(runs)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->ReportAggregatesOnly(true)
        ->ComputeStatistics("min", minimum)
        ->ComputeStatistics("max", maximum);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    qInstallMessageHandler(quietPlatform);
    QApplication application(argc, argv);
    qt::QtFonts::registerBuiltInFonts();

    for (const app::WindowEntry& entry : forms::programWindows())
        singleRuns(benchmark::RegisterBenchmark(
            ("build_and_paint/" + std::string(entry.description->name)).c_str(), buildAndPaint,
            entry.description));
    for (const app::WindowEntry& entry : forms::programWindows())
        singleRuns(benchmark::RegisterBenchmark(
            ("repaint/" + std::string(entry.description->name)).c_str(), repaint,
            entry.description));
    for (const testing::Lesson& lesson : testing::lessons())
        singleRuns(benchmark::RegisterBenchmark(
            ("lesson_button_to_paint/" + std::string(lesson.name())).c_str(), lessonButtonToPaint,
            std::string(lesson.button), qt::fromAscii(lesson.name())));
    singleRuns(benchmark::RegisterBenchmark("about_to_repaint", aboutToRepaint));

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
