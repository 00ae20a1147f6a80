// Terminating signals from outside (SIGTERM, SIGHUP, SIGINT): caught into a flag, so that the
// run ends at the next service operation or key wait, with its files closed and the terminal
// put back, instead of dying in the middle of a write.
#pragma once

namespace vornel {

// Installs the flag-setting handlers (without SA_RESTART, so a key wait wakes up).
void install_interrupt_handlers();
// The signal that came, or 0.
int pending_interrupt();
// Throws Interrupted when a signal came.
void throw_if_interrupted();
// A descriptor that becomes readable when a signal comes: key waits poll it beside the keyboard.
int interrupt_wake_fd();
// Ends the process as the signal would have, once the program has cleaned up.
[[noreturn]] void die_of_signal(int signal);

}  // namespace vornel
