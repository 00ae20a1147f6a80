// The handlers of the signals the program waits on, with one wake-up pipe: SIGTERM, SIGHUP and
// SIGINT, and window size changes (SIGWINCH), each noted in its flag (services/runtime/
// interrupts.h) and waking the key waits. With a terminal on standard output, the stop and
// continue of job control (SIGTSTP, SIGCONT) too, so that no handler of the curses library
// runs: a stop is acted on where the run can stop (the terminal put back first, taken again
// after). SIGPIPE and SIGXFSZ are ignored, so that a closed pipe or a file size limit shows as
// a failed write.
#pragma once

#include <functional>

namespace vornel {

// Installs the handlers (without SA_RESTART, so a key wait wakes up). Made once, by main,
// before the terminal is taken over: curses then leaves window size changes and job control
// to this program.
void install_interrupt_handlers();
// Ignores SIGPIPE and SIGXFSZ alone, for the commands that only write a report.
void ignore_write_signals();
// A descriptor that becomes readable when any of the signals comes: key waits poll it beside
// the keyboard. -1 before the handlers are installed, or when no descriptor was left for it
// (the waits then rely on the interrupted poll alone). Where the pipe takes the last
// descriptors, the terminal's set-up fails and says that too many files are open.
int signal_wake_fd();
// Empties the wake-up pipe, once a wait has seen it readable.
void drain_signal_wake();
// Ends the process as the signal would have, once the program has cleaned up.
[[noreturn]] void die_of_signal(int signal);

// While the program holds the terminal: release puts it back as it was before the process
// stops, retake takes it again (and redraws) once it continues. Empty functions: nothing is
// held, and a stop just stops.
void hold_terminal_across_stops(std::function<void()> release, std::function<void()> retake);

}  // namespace vornel
