// The error state of a run: the statement being run, the code place of the last service
// operation, the current error number and the error trap's flags; the line of the fatal-error
// report made of them; and the plain words kept for the user about how the run ends.
#pragma once

#include <cstdint>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "services/runtime/interrupts.h"
#include "services/text.h"

namespace vornel {

// Plain words for the user about how a run ended, beyond what its screens show: what stopped it
// before anything was written, what another program did to the data set meanwhile, or that the
// run ended on its screens without doing what it is for. They are shown after the last screen
// (on standard error when the run is redirected), each on a line of its own.
class RunNotes {
 public:
  // A folder the lines name in code page 437 that cannot spell its host name.
  struct FolderName {
    Text shown;        // as the lines name it, a letter code page 437 lacks as "?"
    std::string host;  // in the host's own characters
  };

  // A line in code page 437, like every text of the program; its control bytes are shown
  // escaped (see shown_safely).
  void say(Text line) { lines_.push_back(std::move(line)); }
  // The run ends normally on its screens but did not repair what it was asked to: its exit
  // status must not say success.
  void not_a_success() { not_a_success_ = true; }
  // The folder the lines name as `shown` is `host` on the host (a path given on the command
  // line): where the lines reach a stream that can show the host's name, it is shown so.
  void name_folder(Text shown, std::string host) {
    folder_ = FolderName{std::move(shown), std::move(host)};
  }
  // Forgets what was said of an attempt that the user has left (a new path entered).
  void clear() {
    lines_.clear();
    not_a_success_ = false;
    folder_.reset();
  }

  [[nodiscard]] const std::vector<Text>& lines() const { return lines_; }
  [[nodiscard]] bool is_not_a_success() const { return not_a_success_; }
  [[nodiscard]] const std::optional<FolderName>& folder() const { return folder_; }

 private:
  std::vector<Text> lines_;
  bool not_a_success_ = false;
  std::optional<FolderName> folder_;
};

// The text with every control byte (0 to 31 and 127) written as \xNN and every backslash kept,
// so that a name holding escape sequences cannot act on the user's terminal.
[[nodiscard]] Text shown_safely(const Text& text);

// Where in the program's code a service operation was called from.
#if __has_builtin(__builtin_source_location)
using Site = std::source_location;
#else
// Compilers without the built-in behind std::source_location (clang before 15, which the
// fuzzing build uses): the same call-site facts, taken with the built-ins they do have.
class Site {
 public:
  static constexpr Site current(const char* file = __builtin_FILE(),
                                unsigned line = __builtin_LINE()) noexcept {
    Site site;
    site.file_ = file;
    site.line_ = line;
    return site;
  }
  constexpr const char* file_name() const noexcept { return file_; }
  constexpr unsigned line() const noexcept { return line_; }

 private:
  const char* file_ = "";
  unsigned line_ = 0;
};
#endif

// A code place as the fatal-error report prints it: a code block and a position within it,
// the same pair every time for the same place in the code.
struct CodePlace {
  std::uint16_t block = 0;
  std::uint16_t position = 0;
  friend bool operator==(const CodePlace&, const CodePlace&) = default;
};

CodePlace code_place_of(const Site& site);

// The fatal-error report's one line: the failure's message, the statement it stands in, the
// module name and the code place, as in "No RESUME in line 400 of module VORNEL12 at address
// 1A2B:0042". Pure: the end of the run writes it.
// Printed in every report as stored, always exactly eight characters.
inline constexpr std::string_view kModuleName = "VORNEL12";

// "XXXX:XXXX": the code block and the position, four uppercase hexadecimal digits each.
[[nodiscard]] Text code_place_text(CodePlace place);

// The report's line, without the line breaks around it.
[[nodiscard]] Text fatal_report_line(std::uint16_t number, std::uint32_t statement,
                                     CodePlace place);

class ErrorState {
 public:
  // The program marks the start of each of its numbered statements.
  void begin_statement(std::uint16_t number) { statement_ = number; }
  // Every service operation notes its caller's place before it acts, and ends the run here
  // (throwing Interrupted) when a terminating signal has come from outside. Inline: the pass
  // makes one for each record it reads.
  void note_operation(const Site& where) {
    site_ = where;
    honour_stop_request();
    if (!ending_) throw_if_interrupted();
  }
  // From here on the run is ending: operations are still noted, but a pending signal no longer
  // throws, so that the ending can close every file before it acts on the signal.
  void begin_end_of_run() { ending_ = true; }

  std::uint16_t current_statement() const { return statement_; }
  CodePlace current_place() const { return code_place_of(site_); }

  void arm_trap() { trap_armed_ = true; }
  bool trap_armed() const { return trap_armed_; }
  bool handler_active() const { return handler_active_; }

  // Offers a raised error to the trap. The error becomes the current error either way.
  // When the trap takes it (armed, handler not running), the statement number of the failing
  // operation is recorded, the handler-active flag is set, and true returned.
  bool offer_to_trap(std::uint16_t number);
  // Resume at a statement: the error number becomes 0 and the handler-active flag is cleared.
  void resume();

  void set_error_number(std::uint16_t number) { error_number_ = number; }
  std::uint16_t error_number() const { return error_number_; }
  std::uint32_t error_statement_number() const { return failure_statement_; }

  RunNotes& notes() { return notes_; }
  const RunNotes& notes() const { return notes_; }

 private:
  RunNotes notes_;
  std::uint16_t statement_ = 0;
  // The caller of the last operation. Its code place is worked out only when a report needs
  // it: the pass makes hundreds of thousands of operations and fails at most once.
  Site site_{};
  std::uint16_t error_number_ = 0;
  std::uint16_t failure_statement_ = 0;
  bool trap_armed_ = false;
  bool handler_active_ = false;
  bool ending_ = false;
};

// The trap handler has reached its end without resuming. While it is active this raises
// error 19 "No RESUME" at the handler's end, which the trap does not take; otherwise the run
// ends normally.
[[noreturn]] void end_of_handler(ErrorState& errors, const Site& where = Site::current());

}  // namespace vornel
