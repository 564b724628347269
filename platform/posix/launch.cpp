#include "platform/posix/launch.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quillora::posix {

std::optional<Started> startProcess(const std::vector<std::string>& argv) {
    if (argv.empty() || argv.front().empty()) {
        return std::nullopt;
    }
    std::vector<char*> pointers;
    pointers.reserve(argv.size() + 1);
    for (const std::string& argument : argv) {
        pointers.push_back(const_cast<char*>(argument.c_str()));
    }
    pointers.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawn_file_actions_t actions;
    if (posix_spawnattr_init(&attributes) != 0) {
        return std::nullopt;
    }
    if (posix_spawn_file_actions_init(&actions) != 0) {
        posix_spawnattr_destroy(&attributes);
        return std::nullopt;
    }
    // The new program starts clean: no signal blocked, every signal that
    // this program ignores or handles back at its default, and its own
    // session so that it outlives this program's terminal.
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#ifdef POSIX_SPAWN_SETSID
    flags |= POSIX_SPAWN_SETSID;
#endif
    pid_t pid = -1;
    const bool ready =
        posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
        posix_spawnattr_setsigdefault(&attributes, &all) == 0 &&
        posix_spawnattr_setflags(&attributes, flags) == 0 &&
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0) == 0;
    const int error =
        ready ? posix_spawnp(&pid, pointers[0], &actions, &attributes, pointers.data(), environ)
              : EINVAL;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) {
        return std::nullopt;
    }
    Started started;
    started.pid = pid;
#ifdef SYS_pidfd_open
    started.pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (started.pidfd >= 0) {
        ::fcntl(started.pidfd, F_SETFD, FD_CLOEXEC);
    }
#endif
    return started;
}

std::optional<Ended> reap(pid_t pid) {
    int status = 0;
    pid_t result;
    while ((result = ::waitpid(pid, &status, WNOHANG)) < 0 && errno == EINTR) {
    }
    if (result != pid) {
        return std::nullopt;
    }
    if (WIFEXITED(status)) {
        return Ended{true, WEXITSTATUS(status)};
    }
    return Ended{false, WIFSIGNALED(status) ? WTERMSIG(status) : 0};
}

} // namespace quillora::posix
