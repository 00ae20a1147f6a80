// The endings of a run, each in its fixed order: report (if any), files closed, closing prompt
// (if any), exit status.
#include "services/ending/run_ending.h"

#include <thread>

#include "services/runtime/error_state.h"
#include "services/runtime/interrupts.h"
#include "services/runtime/run_error.h"

namespace vornel {

RunEnding::RunEnding(Console& console, RecordFiles& files, ErrorState& errors,
                     std::chrono::milliseconds closing_pause, std::ostream& notices)
    : console_(console),
      files_(files),
      errors_(errors),
      closing_pause_(closing_pause),
      notices_(notices) {}

RunOutcome RunEnding::run(const std::function<void()>& program) {
  try {
    return end_of(program);
  } catch (const Interrupted& interrupted) {
    // A signal that an ending's own step met ends the run as that signal, files closed.
    return end_by_signal(interrupted.signal);
  }
}

RunOutcome RunEnding::end_of(const std::function<void()>& program) {
  try {
    program();
  } catch (const RunEnded&) {
    return end_normally();
  } catch (const InputEnded&) {
    return end_at_end_of_input();
  } catch (const LineRefused& refused) {
    return end_at_refused_line(refused.reason);
  } catch (const RunError& raised) {
    return end_after_report(raised.number);
  } catch (const BreakTyped&) {
    return end_after_break();
  } catch (const Interrupted& interrupted) {
    return end_by_signal(interrupted.signal);
  }
  return end_normally();
}

RunOutcome RunEnding::end_normally() {
  errors_.begin_end_of_run();
  errors_.set_error_number(0);
  // A file that cannot be closed is a failure, not a finished run.
  if (std::uint16_t failed = close_every_file(); failed != 0) return end_after_report(failed);
  console_.flush();
  return outcome(
      errors_.notes().is_not_a_success() ? exit_status::kNotRepaired : exit_status::kNormal, 0);
}

RunOutcome RunEnding::end_after_report(std::uint16_t number) {
  errors_.begin_end_of_run();
  write_report(number);
  // The report is out; a further failure while closing has released its file all the same.
  (void)close_every_file();
  return outcome(exit_status::kFatalError, closing_prompt());
}

RunOutcome RunEnding::end_after_break() {
  errors_.begin_end_of_run();
  (void)close_every_file();
  return outcome(exit_status::kBreak, closing_prompt());
}

// Like the normal end, but a script learns from the notice and the status that no repair ran.
RunOutcome RunEnding::end_at_end_of_input() {
  errors_.begin_end_of_run();
  errors_.set_error_number(0);
  if (std::uint16_t failed = close_every_file(); failed != 0) return end_after_report(failed);
  console_.flush();
  notices_ << kInputEndedNotice << '\n' << std::flush;
  return outcome(exit_status::kInputEnded, 0);
}

// Nothing was taken from the line: the script learns which line and why, and that nothing
// was repaired.
RunOutcome RunEnding::end_at_refused_line(const std::string& reason) {
  errors_.begin_end_of_run();
  errors_.set_error_number(0);
  (void)close_every_file();
  console_.flush();
  notices_ << "vornel10: " << reason << kLineRefusedEnd << '\n' << std::flush;
  return outcome(exit_status::kLineRefused, 0);
}

RunOutcome RunEnding::end_by_signal(int signal) {
  errors_.begin_end_of_run();
  (void)close_every_file();
  console_.flush();
  return {exit_status::kFatalError, signal};
}

void RunEnding::write_report(std::uint16_t number) {
  errors_.set_error_number(number);
  console_.plain_line_break();
  console_.write_plain(
      fatal_report_line(number, errors_.current_statement(), errors_.current_place()));
  console_.plain_line_break();
}

std::uint16_t RunEnding::close_every_file() {
  try {
    files_.close_files({});
  } catch (const RunError& raised) {
    // The failing file is released anyway; close the rest too.
    try {
      files_.close_files({});
    } catch (const RunError&) {
    }
    return raised.number;
  }
  return 0;
}

// Every step that reads the keys can meet a signal or a terminal that went away: each such
// ending is the signal's, never an exception out of the ending.
int RunEnding::closing_prompt() {
  if (!console_.input_is_terminal() || !console_.output_is_terminal()) return 0;
  console_.plain_line_break();
  console_.write_plain(kClosingPrompt);
  console_.flush();
  try {
    std::this_thread::sleep_for(closing_pause_);
    // Keys typed before the prompt was shown must not dismiss it.
    console_.discard_typeahead();
    if (pending_interrupt() != 0) return pending_interrupt();
    (void)console_.wait_key();
  } catch (const Interrupted& interrupted) {
    return interrupted.signal;
  } catch (const InputEnded&) {
  } catch (const RunError&) {
  }
  console_.plain_line_break();
  console_.flush();
  return 0;
}

RunOutcome RunEnding::outcome(int status, int signal) const {
  // A signal that came while the run was ending still ends the process as that signal.
  if (signal == 0) signal = pending_interrupt();
  return {status, signal};
}

}  // namespace vornel
