#pragma once

#include <optional>

#include <sys/types.h>

namespace quillora::posix {

// Puts a freshly forked process, before it runs a new program, into the
// state a new program expects: a session of its own, so that it outlives
// this program's terminal, no signal blocked and every signal that this
// program ignores or handles back at its default action. Only
// async-signal-safe calls.
void resetChildState();

// A descriptor that becomes readable when the child `pid` ends, closed on
// exec; -1 where the system has no process descriptors. The child is still
// reaped with reap().
int processDescriptor(pid_t pid);

// How a started process ended.
struct Ended {
    bool exited = false; // by exit(), with `status`; otherwise by a signal
    int status = 0;
};

// Reaps the process if it has ended, without waiting; nothing while it runs.
std::optional<Ended> reap(pid_t pid);

} // namespace quillora::posix
