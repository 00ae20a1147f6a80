// The signals the program waits on, in one module with one wake-up pipe: the terminating ones
// from outside (SIGTERM, SIGHUP, SIGINT), caught into a flag so that the run ends at the next
// service operation or key wait, with its files closed and the terminal put back, instead of
// dying in the middle of a write; and window size changes (SIGWINCH), caught into a flag so
// that a key wait wakes up to redraw and a drawing notices the new size. SIGPIPE and SIGXFSZ
// are ignored, so that a closed pipe or a file size limit shows as a failed write.
#pragma once

namespace vornel {

// Installs the handlers (without SA_RESTART, so a key wait wakes up). Made once, by main,
// before the terminal is taken over: curses then leaves window size changes to this program.
void install_interrupt_handlers();
// The terminating signal that came, or 0.
int pending_interrupt();
// Throws Interrupted when a terminating signal came.
void throw_if_interrupted();
// True once after each window size change.
[[nodiscard]] bool take_resize();
// A descriptor that becomes readable when any of the signals comes: key waits poll it beside
// the keyboard. -1 before the handlers are installed.
int signal_wake_fd();
// Empties the wake-up pipe, once a wait has seen it readable.
void drain_signal_wake();
// Ends the process as the signal would have, once the program has cleaned up.
[[noreturn]] void die_of_signal(int signal);

}  // namespace vornel
