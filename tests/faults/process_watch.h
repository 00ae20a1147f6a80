// Watching a running child from outside: how many write calls it has made so far, read from
// /proc, so that a test can stop it part way through its work at a point it chose.
#pragma once

#include <chrono>
#include <optional>

namespace vornel::testing {

// The write system calls the process has made (pwrite included), or nothing when /proc does
// not tell (no such process, or not allowed).
[[nodiscard]] std::optional<long> write_calls(int pid);

// Whether this machine's /proc tells a process's write calls (/proc/PID/io); tests that stop
// a child part way through skip, saying why, when it does not.
[[nodiscard]] bool write_calls_watchable();

// Waits until the process has made at least `count` write calls. False when it cannot be
// watched, when it ended (a child of this process) before it got that far, or when it has not
// got that far by the timeout.
[[nodiscard]] bool wait_for_write_calls(int pid, long count,
                                        std::chrono::milliseconds timeout = std::chrono::seconds{
                                            20});

}  // namespace vornel::testing
