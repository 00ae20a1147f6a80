// The handlers of the signals the program waits on, with one wake-up pipe: SIGTERM, SIGHUP and
// SIGINT, and window size changes (SIGWINCH), each noted in its flag (services/runtime/
// interrupts.h) and waking the key waits. SIGPIPE and SIGXFSZ are ignored, so that a closed pipe
// or a file size limit shows as a failed write.
#pragma once

namespace vornel {

// Installs the handlers (without SA_RESTART, so a key wait wakes up). Made once, by main,
// before the terminal is taken over: curses then leaves window size changes to this program.
void install_interrupt_handlers();
// A descriptor that becomes readable when any of the signals comes: key waits poll it beside
// the keyboard. -1 before the handlers are installed.
int signal_wake_fd();
// Empties the wake-up pipe, once a wait has seen it readable.
void drain_signal_wake();
// Ends the process as the signal would have, once the program has cleaned up.
[[noreturn]] void die_of_signal(int signal);

}  // namespace vornel
