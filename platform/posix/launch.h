#pragma once

#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace quillora::posix {

// A process started on its own, in a session of its own, with the signal
// dispositions and mask a new program expects and standard input from
// /dev/null. `pidfd` becomes readable when the process ends (-1 where the
// system has no process descriptors); the caller reaps it with reap().
struct Started {
    pid_t pid = -1;
    int pidfd = -1;
};

// Starts argv[0] (looked up in PATH when it has no '/') with exactly these
// arguments, no shell in between. Nothing when it could not be started.
std::optional<Started> startProcess(const std::vector<std::string>& argv);

// How a started process ended.
struct Ended {
    bool exited = false; // by exit(), with `status`; otherwise by a signal
    int status = 0;
};

// Reaps the process if it has ended, without waiting; nothing while it runs.
std::optional<Ended> reap(pid_t pid);

} // namespace quillora::posix
