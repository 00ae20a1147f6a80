// The top level of a run: runs the program and performs the one ending it comes to. Every
// ending closes all open files first. A normal end prints nothing; an error that no trap takes
// ends with the fatal-error report; a break ends after "*Break*"; both of these show the closing
// prompt when standard input and output are both the terminal. Redirected input that ends at a
// key wait ends the run before any repair, with a notice on standard error, and so does a
// script's path line that does not fit the entry whole. A signal from outside, at any point of
// the run or of its ending, ends the run with its files closed, and the caller then dies of
// that signal.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <iostream>
#include <string>
#include <string_view>

#include "services/console/console.h"
#include "services/files/record_files.h"
#include "services/runtime/error_state.h"

namespace vornel {

// Exit statuses: 0 for the normal end alone and 1 for the other endings of a run, so that
// whoever ran the program can tell a finished repair from one that ended on a failure, a
// break, or input that ran out before anything was repaired; 2 for a script whose path line
// was refused, as for any other input the program will not take.
namespace exit_status {
inline constexpr int kNormal = 0;
inline constexpr int kFatalError = 1;
inline constexpr int kBreak = 1;
// A script whose input ran out at a key wait: nothing was repaired, which is not a success.
inline constexpr int kInputEnded = 1;
// The run reached its normal end without repairing what it was asked to (INDIV2.DAT was
// missing and was made empty): its plain words say so.
inline constexpr int kNotRepaired = 1;
// A script's path line that does not fit the entry whole: it was neither cut nor changed, and
// nothing was repaired.
inline constexpr int kLineRefused = 2;
}  // namespace exit_status

struct RunOutcome {
  int exit_status = exit_status::kNormal;
  int signal = 0;  // a terminating signal the caller must die of once the terminal is restored
};

inline constexpr std::chrono::milliseconds kClosingPause{250};

inline constexpr std::string_view kClosingPrompt = "Hit any key to return to system";

// What follows the reason on standard error when a script's path line is refused.
inline constexpr std::string_view kLineRefusedEnd = "; nothing was repaired";

// The one line on standard error when redirected input ends at a key wait (the banner's or the
// not-found choice's): the repair pass, which has no key wait, never started.
inline constexpr std::string_view kInputEndedNotice =
    "vornel10: input ended while waiting for a key; nothing was repaired";

class RunEnding {
 public:
  // notices: where the end of input is told (standard error).
  RunEnding(Console& console, RecordFiles& files, ErrorState& errors,
            std::chrono::milliseconds closing_pause = kClosingPause,
            std::ostream& notices = std::cerr);

  // Runs the program to its end (a return counts as the normal end) and ends the run.
  [[nodiscard]] RunOutcome run(const std::function<void()>& program);

 private:
  // The ending the program came to.
  [[nodiscard]] RunOutcome end_of(const std::function<void()>& program);
  [[nodiscard]] RunOutcome end_normally();
  [[nodiscard]] RunOutcome end_after_report(std::uint16_t number);
  [[nodiscard]] RunOutcome end_after_break();
  [[nodiscard]] RunOutcome end_at_end_of_input();
  [[nodiscard]] RunOutcome end_at_refused_line(const std::string& reason);
  [[nodiscard]] RunOutcome end_by_signal(int signal);

  void write_report(std::uint16_t number);
  // Closes every open file; the number of the error a close raised, or 0.
  [[nodiscard]] std::uint16_t close_every_file();
  // The closing prompt and its key wait; the signal that ended the wait, or 0.
  [[nodiscard]] int closing_prompt();
  [[nodiscard]] RunOutcome outcome(int status, int signal) const;

  Console& console_;
  RecordFiles& files_;
  ErrorState& errors_;
  std::chrono::milliseconds closing_pause_;
  std::ostream& notices_;
};

}  // namespace vornel
