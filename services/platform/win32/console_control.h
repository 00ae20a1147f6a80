// The console's control events on Windows, the counterpart of the POSIX signal handlers (same
// names, so main calls either). Ctrl-C and Ctrl-Break are keys: while a console key source
// reads the console they go to it, in order with the other keys, as the keys Ctrl-C and
// Ctrl-Break; without one (input redirected) they end the run as an interrupt does, like SIGINT
// on Linux. Closing the console window ends the run as a hang-up (1), logging off and shutting
// down as SIGTERM (15); the handler then holds the process, a few seconds at most, until main
// has cleaned up and ended it with die_of_signal.
#pragma once

#include <optional>

#include "services/text.h"

namespace vornel {

// Installs the control handler, and keeps the system from asking the user about a failing
// drive (a file operation fails with its error instead). Made once, by main, on its thread.
void install_interrupt_handlers();
// Ends the process with status 128 + signal, once the program has cleaned up (Windows has no
// signal to raise again).
[[noreturn]] void die_of_signal(int signal);

// The handler routine itself (what the system calls, on a thread of its own): the control
// event's type; nonzero when the event was taken.
int handle_console_control(unsigned long control_type);

// For the console key source. While break keys are wanted, Ctrl-C and Ctrl-Break are queued
// as keys instead of ending the run.
void want_break_keys(bool wanted);
// An event (a HANDLE) set while a break key is queued or a terminating event came: key waits
// wait on it beside the console input.
[[nodiscard]] void* control_wake_event();
// The next break key queued, or nothing.
[[nodiscard]] std::optional<Text> take_break_key();
void discard_break_keys();

}  // namespace vornel
