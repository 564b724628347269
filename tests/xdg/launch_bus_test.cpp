// The session bus a start uses: one that takes the connection and never
// answers (a hung bus daemon) holds no lookup longer than its wait, however
// many come, and a double-click on it is answered with "not opened" instead
// of nothing; one that refuses the connection lets the start go on without
// it.
#include "platform/xdg/html_handler.h"
#include "platform/xdg/html_opener.h"
#include "tests/support/child_step.h"
#include "tests/support/fake_browser.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct BusCase {
    const char* label;
    bool listening;   // a socket that takes connections and never answers
    const char* said; // what every one of the lookups was told
};

void PrintTo(const BusCase& c, std::ostream* os) { *os << c.label; }

const BusCase busCases[] = {
    {"TakesTheConnectionAndNeverAnswers", true, "waited waited waited"},
    {"RefusesTheConnection", false, "answered answered answered"},
};

// A socket at `path` that the kernel completes connections to, with nobody
// to read what comes; -1 on failure.
int silentBus(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 16) != 0)
        return -1;
    return fd;
}

class LaunchBusTest : public testing::TestWithParam<BusCase> {
  protected:
    void SetUp() override {
        std::string pattern = fs::temp_directory_path().string() + "/quillora-bus-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        base_ = pattern;
    }
    void TearDown() override {
        std::error_code error;
        fs::remove_all(base_, error);
    }
    fs::path base_;
};

// In a child process, ended by an alarm after ten seconds: three lookups at
// once, each waiting 300 ms at most, and a fourth after them; what each was
// told, and whether any waited far longer than its time.
TEST_P(LaunchBusTest, NoLookupWaitsLongerThanItsTime) {
    const BusCase& c = GetParam();
    const std::string path = (base_ / "bus").string();
    const std::string report = quillora::testing::runAs(::geteuid(), ::getegid(), true, [&] {
        if (c.listening && silentBus(path) < 0)
            return std::string("no socket");
        ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + path).c_str(), 1);
        std::vector<char> answered(4); // one byte each, for the threads
        const auto start = std::chrono::steady_clock::now();
        const auto lookUp = [&](std::size_t i) {
            answered[i] = quillora::xdg::connectLaunchBus(300);
        };
        std::vector<std::thread> lookups;
        for (std::size_t i = 0; i < 3; ++i)
            lookups.emplace_back(lookUp, i);
        for (std::thread& lookup : lookups)
            lookup.join();
        lookUp(3);
        std::string said;
        for (std::size_t i = 0; i < 3; ++i)
            said += std::string(said.empty() ? "" : " ") + (answered[i] ? "answered" : "waited");
        if (answered[3] != answered[0])
            said += ", then the other";
        // Well above 2 x 300 ms, for a loaded machine.
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(5))
            said += ", too late";
        return said;
    });
    EXPECT_EQ(report, c.said);
}

INSTANTIATE_TEST_SUITE_P(Bus, LaunchBusTest, testing::ValuesIn(busCases),
                         [](const testing::TestParamInfo<BusCase>& row) {
                             return std::string(row.param.label);
                         });

// The opener on a bus that never answers: the page counts as not opened
// once the wait for the bus is over, long before the lookup time, and no
// browser is started.
TEST(LaunchBusOpenerTest, ABusThatNeverAnswersIsANoticeNotASilence) {
    quillora::testing::FakeBrowser& desktop = quillora::testing::fakeBrowser();
    const std::string bus = (desktop.base() / "silent-bus").string();
    ASSERT_GE(silentBus(bus), 0);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + bus).c_str(), 1);
    const std::string page = (desktop.base() / "page.html").string();
    ASSERT_TRUE(std::ofstream(page) << "<HTML></HTML>");
    int argc = 1;
    char name[] = "xdg_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    quillora::xdg::HtmlOpener::Timing timing;
    timing.busCallMs = 300;
    timing.lookupMs = 600000;
    quillora::xdg::HtmlOpener opener(timing);
    std::optional<bool> answer;
    opener.open(page, nullptr, [&](bool opened) { answer = opened; });
    QElapsedTimer clock;
    clock.start();
    while (!answer && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(answer, std::optional<bool>(false));
    EXPECT_TRUE(desktop.starts().empty());
}

} // namespace
