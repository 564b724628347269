#pragma once

// A test's step run in a child process of its own: as another user, under
// an alarm that ends it when it hangs, with what it has to say sent back.

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <string>

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillora::testing {

// How a child ended, for a report.
inline std::string describeStatus(int status) {
    if (WIFSIGNALED(status)) {
        return WTERMSIG(status) == SIGALRM ? "the step hung"
                                           : "killed by signal " + std::to_string(WTERMSIG(status));
    }
    return "exit status " + std::to_string(WEXITSTATUS(status));
}

// Runs `step` (returning a std::string) in a child process as `uid`/`gid`
// (unless `keepUser`), ended by an alarm after ten seconds, and returns what
// it reported, or why it did not report.
template <typename Step> std::string runAs(uid_t uid, gid_t gid, bool keepUser, Step step) {
    int channel[2];
    if (::pipe(channel) != 0) {
        return "no pipe";
    }
    const pid_t child = ::fork();
    if (child == -1) {
        return std::string("cannot fork: ") + std::strerror(errno);
    }
    if (child == 0) {
        ::close(channel[0]);
        ::alarm(10);
        std::string report;
        if (!keepUser && ::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)) {
            report = std::string("cannot drop privileges: ") + std::strerror(errno);
        } else if (!keepUser && uid != 0 && ::setuid(0) == 0) {
            report = "privileges were not dropped";
        } else if (::geteuid() != uid) {
            report = "running as the wrong user";
        } else {
            try {
                report = step();
            } catch (const std::exception& e) {
                report = std::string("exception: ") + e.what();
            }
        }
        const char* data = report.data();
        std::size_t left = report.size();
        while (left > 0) {
            const ssize_t n = ::write(channel[1], data, left);
            if (n <= 0) {
                break;
            }
            data += n;
            left -= static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            break;
        }
        report.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        report += "the child ended badly: " + describeStatus(status) + "\n";
    }
    return report;
}

} // namespace quillora::testing
