// The signals the program waits on, as flags: the terminating ones from outside (SIGTERM,
// SIGHUP, SIGINT), so that the run ends at the next service operation or key wait, with its
// files closed and the terminal put back, instead of dying in the middle of a write; and window
// size changes (SIGWINCH), so that a drawing notices the new size; and the stop and continue
// of job control (SIGTSTP, SIGCONT), so that the terminal is put back before the process stops. The
// platform's handlers set them and wake the key waits (services/platform/posix/signal_handlers.h).
#pragma once

#include <atomic>

namespace vornel {

// The flags themselves, read inline: every service operation of the pass looks at them, and a
// plain load costs less than a call. Only the handlers' functions below set them.
namespace signal_flags {
extern std::atomic<int> terminating;      // the first terminating signal, or 0
extern std::atomic<bool> stop_requested;  // a stop (SIGTSTP) not yet acted on
}  // namespace signal_flags

// The terminating signals by their POSIX numbers, on every platform: a Windows console's close
// and logoff events are reported as these, so a run ends with the same status everywhere.
inline constexpr int kHangupSignal = 1;
inline constexpr int kInterruptSignal = 2;
inline constexpr int kTerminateSignal = 15;

// The terminating signal that came, or 0.
inline int pending_interrupt() {
  return signal_flags::terminating.load();
}
[[noreturn]] void throw_interrupted(int signal);
// Throws Interrupted when a terminating signal came.
inline void throw_if_interrupted() {
  if (const int signal = pending_interrupt(); signal != 0) [[unlikely]]
    throw_interrupted(signal);
}
// True once after each window size change.
[[nodiscard]] bool take_resize();

// True once after the process was continued (SIGCONT): whatever the terminal shows and its
// modes may have been changed meanwhile, so the screen takes the terminal again.
[[nodiscard]] bool take_continued();

// A request to stop the process (SIGTSTP) is acted on only where the run can stop safely: at
// the start of every service operation and in every key wait. The platform says how it stops
// (putting the terminal back first and taking it again after); none: the request is dropped.
void set_stop_action(void (*action)());
// Takes a stop request that came and stops the process.
void take_stop_request();
// Stops the process now when a stop was requested: a plain load first, so that only a stop
// that came pays for the exchange that takes it.
inline void honour_stop_request() {
  if (signal_flags::stop_requested.load(std::memory_order_relaxed)) [[unlikely]] {
    take_stop_request();
  }
}

// For the platform's signal handlers: each is one lock-free atomic operation, safe inside a
// handler and from another thread. The first terminating signal is the one kept.
void note_terminating_signal(int signal);
void note_resize();
void note_continued();
void note_stop_request();

}  // namespace vornel
