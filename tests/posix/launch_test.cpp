// The state a process started for a page gets before it runs its program:
// checked in a forked child that first takes on what this program might
// hold (a blocked signal, an ignored one, a handled one, this session).
// The toolkit's own spawn resets some of it too; this checks the reset of
// our own, which must not depend on that.
#include "platform/posix/launch.h"
#include "tests/support/child_step.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

void handled(int) {}

// A line of /proc/self/status, such as "SigBlk:\t0000000000000000".
std::string statusLine(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(key + ":")) {
            return line;
        }
    }
    return "no " + key;
}

TEST(ResetChildState, LeavesNoSignalBlockedIgnoredOrHandledAndASessionOfItsOwn) {
    const std::string report =
        quillora::testing::runAs(::geteuid(), ::getegid(), true, []() -> std::string {
            sigset_t block;
            sigemptyset(&block);
            sigaddset(&block, SIGUSR1);
            struct sigaction ignore {};
            ignore.sa_handler = SIG_IGN;
            struct sigaction handle {};
            handle.sa_handler = handled;
            if (::sigprocmask(SIG_BLOCK, &block, nullptr) != 0 ||
                ::sigaction(SIGUSR2, &ignore, nullptr) != 0 ||
                ::sigaction(SIGTERM, &handle, nullptr) != 0) {
                return "cannot arrange the signals";
            }
            quillora::posix::resetChildState();
            std::ostringstream out;
            out << statusLine("SigBlk") << '\n' << statusLine("SigIgn") << '\n';
            struct sigaction term {};
            ::sigaction(SIGTERM, nullptr, &term);
            if (term.sa_handler != SIG_DFL) {
                out << "SIGTERM is still handled\n";
            }
            if (::getsid(0) != ::getpid()) {
                out << "no session of its own\n";
            }
            return out.str();
        });
    EXPECT_EQ(report, "SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n");
}

} // namespace
