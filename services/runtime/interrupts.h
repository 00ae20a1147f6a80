// The signals the program waits on, as flags: the terminating ones from outside (SIGTERM,
// SIGHUP, SIGINT), so that the run ends at the next service operation or key wait, with its
// files closed and the terminal put back, instead of dying in the middle of a write; and window
// size changes (SIGWINCH), so that a drawing notices the new size; and the stop and continue
// of job control (SIGTSTP, SIGCONT), so that the terminal is put back before the process stops. The
// platform's handlers set them and wake the key waits (services/platform/posix/signal_handlers.h).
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

// True once after the process was continued (SIGCONT): whatever the terminal shows and its
// modes may have been changed meanwhile, so the screen takes the terminal again.
[[nodiscard]] bool take_continued();

// A request to stop the process (SIGTSTP) is acted on only where the run can stop safely: at
// the start of every service operation and in every key wait. The platform says how it stops
// (putting the terminal back first and taking it again after); none: the request is dropped.
void set_stop_action(void (*action)());
// Stops the process now when a stop was requested.
void honour_stop_request();

// For the platform's signal handlers: each is one lock-free atomic operation, safe inside a
// handler and from another thread. The first terminating signal is the one kept.
void note_terminating_signal(int signal);
void note_resize();
void note_continued();
void note_stop_request();

}  // namespace vornel
