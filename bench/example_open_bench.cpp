// What a double-click on an example object costs with the page services the
// program ships on Linux, against a desktop of the benchmark's own whose
// default application for text/html is /bin/true, with 1, 150 and 5,000
// desktop entries in its applications folder (the argument):
// - median_us, p99_us: from the double-click event reaching the object
//   until the opener's answer, which comes when the started application has
//   ended (the application's own run of /bin/true included);
// - window_median_us, window_p99_us: the window thread's share of that, as
//   the CPU time the thread spent from the double-click until the answer
//   (the input, the write, and whatever the answer's way back runs there);
// - input_median_us: how long the double-click event itself keeps the
//   window thread;
// - window_faults, input_faults: the page faults the window thread took
//   from the double-click until the answer, and in the event itself, per
//   double-click (after a fork every page it writes to faults once more).
// writeAlone: the safe write of the page alone.
//
// Runs on the offscreen platform with TMPDIR pointing at a folder of its own.
#include "bench/lesson_fixture.h"
#include "content/example_pages.h"
#include "platform/posix/posix_page_file.h"
#include "tests/support/fake_browser.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace quillora;

namespace {

QString* temporaryRoot = nullptr;

// The median and 99th percentile of the single runs' times, in microseconds.
class RunTimes {
  public:
    explicit RunTimes(std::size_t expected) { times_.reserve(expected); }
    void add(std::chrono::steady_clock::duration d) {
        times_.push_back(std::chrono::duration<double, std::micro>(d).count());
    }
    void report(benchmark::State& state, const std::string& prefix = {}) {
        if (times_.empty())
            return;
        std::sort(times_.begin(), times_.end());
        state.counters[prefix + "median_us"] = times_[times_.size() / 2];
        state.counters[prefix + "p99_us"] = times_[times_.size() * 99 / 100];
    }

  private:
    std::vector<double> times_;
};

// The desktop's applications folder holds `count` entries: the default
// application's and count - 1 others that declare other types.
void fillApplications(long count) {
    const std::filesystem::path folder = testing::fakeBrowser().base() / "data/applications";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (long i = 1; i < count; ++i)
        std::ofstream(folder / ("other" + std::to_string(i) + ".desktop"))
            << "[Desktop Entry]\nType=Application\nName=Other " << i
            << "\nExec=/bin/true %f\nMimeType=image/x-other" << i << ";\n";
}

using bench::Lesson;

// Double-clicks once per run, with `state.range(0)` desktop entries.
void doubleClick(benchmark::State& state) {
    fillApplications(state.range(0));
    Lesson lesson;
    if (!lesson.object) {
        state.SkipWithError("no example object in continuing");
        return;
    }
    RunTimes total(1 << 12);
    RunTimes window(1 << 12);
    RunTimes input(1 << 12);
    long faults = 0;
    long inputFaults = 0;
    for (auto _ : state) {
        const long faultsBefore = bench::threadFaults();
        const long before = lesson.pages.answers;
        const auto start = std::chrono::steady_clock::now();
        const auto startCpu = bench::threadCpu();
        lesson.doubleClick();
        input.add(std::chrono::steady_clock::now() - start);
        inputFaults += bench::threadFaults() - faultsBefore;
        const bool answered = lesson.waitForAnswers(before + 1);
        total.add(std::chrono::steady_clock::now() - start);
        window.add(bench::threadCpu() - startCpu);
        faults += bench::threadFaults() - faultsBefore;
        if (!answered) {
            state.SkipWithError("the opener did not answer");
            return;
        }
    }
    if (lesson.pages.opened != lesson.pages.answers)
        state.SkipWithError("not every double-click started the application");
    total.report(state);
    window.report(state, "window_");
    input.report(state, "input_");
    const auto perClick = [&](long n) {
        return static_cast<double>(n) / static_cast<double>(state.iterations());
    };
    state.counters["window_faults"] = perClick(faults);
    state.counters["input_faults"] = perClick(inputFaults);
}
BENCHMARK(doubleClick)->Arg(1)->Arg(150)->Arg(5000)->MinTime(2.0)->UseRealTime();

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
        benchmark::DoNotOptimize(path.path().bytes().data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long>(page.document.size()));
    times.report(state);
}
// 0: the shortest page (153 bytes), 1: the longest (644 bytes).
BENCHMARK(writeAlone)->Arg(0)->Arg(1)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    QString rootPath;
    return bench::runOpenPathBenchmarks(argc, argv, [&](const QString& folder) {
        rootPath = folder;
        temporaryRoot = &rootPath;
        qputenv("TMPDIR", QFile::encodeName(rootPath));
    });
}
