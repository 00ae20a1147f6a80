// The signals the program waits on, as flags: the terminating ones from outside (SIGTERM,
// SIGHUP, SIGINT), so that the run ends at the next service operation or key wait, with its
// files closed and the terminal put back, instead of dying in the middle of a write; and window
// size changes (SIGWINCH), so that a drawing notices the new size. The platform's handlers set
// them and wake the key waits (services/platform/posix/signal_handlers.h).
#pragma once

namespace vornel {

// The terminating signals by their POSIX numbers, on every platform: a Windows console's close
// and logoff events are reported as these, so a run ends with the same status everywhere.
inline constexpr int kHangupSignal = 1;
inline constexpr int kInterruptSignal = 2;
inline constexpr int kTerminateSignal = 15;

// The terminating signal that came, or 0.
int pending_interrupt();
// Throws Interrupted when a terminating signal came.
void throw_if_interrupted();
// True once after each window size change.
[[nodiscard]] bool take_resize();

// For the platform's signal handlers: each is one lock-free atomic operation, safe inside a
// handler and from another thread. The first terminating signal is the one kept.
void note_terminating_signal(int signal);
void note_resize();

}  // namespace vornel
