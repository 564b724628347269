/*
 * Prepares a forked child for its new program, offers a descriptor to watch it by, and collects
 * its end status without blocking.
 */
#include "platform/posix/launch.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillora::posix {

void resetChildState() {
    ::setsid();
    struct sigaction initial {};
    initial.sa_handler = SIG_DFL;
    sigemptyset(&initial.sa_mask);
    for (int signal = 1; signal < NSIG; ++signal) {
        if (signal != SIGKILL && signal != SIGSTOP) {
            ::sigaction(signal, &initial, nullptr);
        }
    }
    // Unblocking comes last, so a signal pending until now meets the default action, not an
    // inherited handler.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

int processDescriptor(pid_t pid) {
#ifdef SYS_pidfd_open
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (fd >= 0) {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    return fd;
#else
    (void)pid;
    return -1;
#endif
}

std::optional<Ended> reap(pid_t pid) {
    int status = 0;
    pid_t result;
    while ((result = ::waitpid(pid, &status, WNOHANG)) < 0 && errno == EINTR) {
    }
    // With WNOHANG a running child gives 0 and an error gives -1; both mean nothing to report.
    if (result != pid) {
        return std::nullopt;
    }
    if (WIFEXITED(status)) {
        return Ended{true, WEXITSTATUS(status)};
    }
    // Death by SIGKILL gives {false, 9}.
    return Ended{false, WIFSIGNALED(status) ? WTERMSIG(status) : 0};
}

} // namespace quillora::posix
