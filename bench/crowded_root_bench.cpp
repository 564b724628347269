// What other users' files and the number of desktop entries cost the
// example object's open path on Linux:
// - firstDoubleClickInACrowdedRoot/N: the user-interface thread's share of
//   the first double-click of a run (fresh page services, so a fresh
//   writer) when TMPDIR is a shared root holding N entries of other users,
//   one in ten named like the writer's fallback folders, and another user
//   holds the private folder's name: the double-click event itself, and
//   (answer_...) from the double-click until the opener's answer, whose
//   thread CPU time is all the window thread does for that click;
// - firstWriteInACrowdedRoot/N: the safe write of that double-click alone;
// - guardWalk/N: the settings guard with N desktop entries in the
//   applications folder, the folder changed before each lookup, so the walk
//   is made again each time;
// - guardReused/N: the same with the folder unchanged, so the walk is
//   reused.
//
// Runs on the offscreen platform against a desktop of its own whose
// default application for text/html is /bin/true. Besides Google
// Benchmark's mean, each reports the median and the 99th percentile of the
// single runs in microseconds, by the wall clock and by the calling
// thread's own CPU time. The shared root is made once, in the
// benchmark's own folder, and takes a few seconds.
#include "bench/lesson_fixture.h"
#include "content/example_pages.h"
#include "platform/posix/posix_page_file.h"
#include "platform/xdg/settings_guard.h"
#include "platform/xdg/xdg_page_services.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

using namespace quillora;

namespace {

std::string* benchFolder = nullptr;

// The single runs' wall-clock times and this thread's CPU times; reports
// the median and 99th percentile of each, in microseconds. On a loaded
// machine the wall clock also counts the time others' work kept the thread
// off a core; the thread's CPU time is its own work alone.
class RunTimes {
  public:
    void start() {
        wallStart_ = std::chrono::steady_clock::now();
        cpuStart_ = bench::threadCpu();
    }
    void stop() {
        wall_.push_back(micro(std::chrono::steady_clock::now() - wallStart_));
        cpu_.push_back(micro(bench::threadCpu() - cpuStart_));
    }
    void report(benchmark::State& state, const std::string& prefix = {}) {
        if (wall_.empty())
            return;
        for (auto* times : {&wall_, &cpu_})
            std::sort(times->begin(), times->end());
        state.counters[prefix + "median_us"] = wall_[wall_.size() / 2];
        state.counters[prefix + "p99_us"] = wall_[wall_.size() * 99 / 100];
        state.counters[prefix + "thread_cpu_median_us"] = cpu_[cpu_.size() / 2];
        state.counters[prefix + "thread_cpu_p99_us"] = cpu_[cpu_.size() * 99 / 100];
    }

  private:
    template <typename D> static double micro(D d) {
        return std::chrono::duration<double, std::micro>(d).count();
    }
    std::chrono::steady_clock::time_point wallStart_;
    std::chrono::nanoseconds cpuStart_{};
    std::vector<double> wall_;
    std::vector<double> cpu_;
};

// A root shared like /tmp, filled by other users: `crowd` entries, one in
// ten named like a fallback folder of this user's, and this user's private
// folder name taken by another user (or, when not run as root, a folder of
// the user's own opened to everyone, which the writer leaves alone too).
std::string crowdedRoot(int crowd) {
    const std::string root = *benchFolder + "/shared" + std::to_string(crowd);
    struct stat made {};
    if (::stat(root.c_str(), &made) == 0)
        return root;
    if (::mkdir(root.c_str(), 0777) != 0 || ::chmod(root.c_str(), 01777) != 0)
        return {};
    const std::string fallbackPrefix = posix::privateFolderName() + "-";
    for (int i = 0; i < crowd; ++i) {
        const std::string name = i % 10 == 0
                                     ? fallbackPrefix + "crowd" + std::to_string(1000000 + i)
                                     : "other-" + std::to_string(i);
        const int fd = ::open((root + "/" + name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd < 0)
            return {};
        ::close(fd);
    }
    const std::string taken = root + "/" + posix::privateFolderName();
    if (::mkdir(taken.c_str(), 0777) != 0 || ::chmod(taken.c_str(), 0777) != 0)
        return {};
    if (::geteuid() == 0 && ::chown(taken.c_str(), 65534, 65534) != 0)
        return {};
    return root;
}

using bench::Lesson;

void firstDoubleClickInACrowdedRoot(benchmark::State& state) {
    const std::string root = crowdedRoot(static_cast<int>(state.range(0)));
    if (root.empty()) {
        state.SkipWithError("the crowded root could not be made");
        return;
    }
    qputenv("TMPDIR", QFile::encodeName(QString::fromStdString(root)));
    RunTimes times;
    RunTimes untilAnswer;
    for (auto _ : state) {
        state.PauseTiming();
        auto lesson = std::make_unique<Lesson>();
        state.ResumeTiming();
        untilAnswer.start();
        times.start();
        lesson->doubleClick();
        times.stop();
        state.PauseTiming();
        const bool answered = lesson->waitForAnswers(1);
        untilAnswer.stop();
        lesson.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
        if (!answered) {
            state.SkipWithError("the opener did not answer");
            return;
        }
    }
    times.report(state);
    untilAnswer.report(state, "answer_");
}
// 0: the same shared root with no one else's entries, for comparison.
BENCHMARK(firstDoubleClickInACrowdedRoot)->Arg(0)->Arg(300000)->Iterations(300);

// The write alone, by a fresh writer as at the start of a run.
void firstWriteInACrowdedRoot(benchmark::State& state) {
    const std::string root = crowdedRoot(static_cast<int>(state.range(0)));
    if (root.empty()) {
        state.SkipWithError("the crowded root could not be made");
        return;
    }
    RunTimes times;
    for (auto _ : state) {
        times.start();
        const ui::PageWrite written = posix::PageWriter({root}).write(content::continuingPage);
        times.stop();
        if (!written) {
            state.SkipWithError("the page could not be written");
            return;
        }
    }
    times.report(state);
}
BENCHMARK(firstWriteInACrowdedRoot)->Arg(0)->Arg(300000)->MinTime(1.0);

// An applications folder with `count` desktop entries, and the settings
// folders that hold it.
xdg::SettingsFolders entriesFolder(int count) {
    const std::string data = *benchFolder + "/data" + std::to_string(count);
    const std::string applications = data + "/applications";
    std::error_code error;
    std::filesystem::create_directories(applications, error);
    for (int i = 0; i < count; ++i) {
        std::ofstream(applications + "/app" + std::to_string(i) + ".desktop")
            << "[Desktop Entry]\nType=Application\nName=App\nExec=true %u\n"
               "MimeType=text/html;\n";
    }
    std::filesystem::create_directories(*benchFolder + "/config", error);
    return {{*benchFolder + "/config"}, {data}, {}};
}

void runGuard(benchmark::State& state, bool changeFolder) {
    const xdg::SettingsFolders folders = entriesFolder(static_cast<int>(state.range(0)));
    const std::string applications = folders.dataDirs.front() + "/applications";
    RunTimes times;
    long stamp = 0;
    for (auto _ : state) {
        if (changeFolder) {
            state.PauseTiming();
            const timespec when[2] = {{1000000 + ++stamp, 0}, {1000000 + stamp, 0}};
            ::utimensat(AT_FDCWD, applications.c_str(), when, 0);
            state.ResumeTiming();
        }
        times.start();
        const bool readable = xdg::settingsAreReadable(folders);
        times.stop();
        if (!readable) {
            state.SkipWithError("the settings were refused");
            return;
        }
    }
    times.report(state);
}
void guardWalk(benchmark::State& state) { runGuard(state, true); }
void guardReused(benchmark::State& state) { runGuard(state, false); }
BENCHMARK(guardWalk)->Arg(1)->Arg(150)->Arg(5000)->MinTime(1.0);
BENCHMARK(guardReused)->Arg(1)->Arg(150)->Arg(5000)->MinTime(1.0);

} // namespace

int main(int argc, char** argv) {
    std::string path;
    return bench::runOpenPathBenchmarks(argc, argv, [&](const QString& folder) {
        path = folder.toStdString();
        benchFolder = &path;
    });
}
