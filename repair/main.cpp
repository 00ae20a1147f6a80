// vornel10: repairs the notes file NOTES2.DAT of a PAF data set in place. Without arguments it
// sets up the console, the record files and the error state, runs the program and ends the run
// with its exit status (or as the signal that ended it, once the terminal is put back). With
// --check it reports what a repair would change; --keys shows what the terminal's keys give;
// --help and --version explain the program.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <new>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "repair/check_mode.h"
#include "repair/command_line.h"
#include "repair/path_readings.h"
#include "repair/reading_probe.h"
#include "repair/run_sequence.h"
#include "services/charset/host_charset.h"
#include "services/console/console.h"
#include "services/ending/run_ending.h"
#include "services/files/host_file_system.h"
#include "services/files/record_files.h"
#include "services/platform/console_backend.h"
#include "services/platform/native.h"
#include "services/runtime/error_state.h"
#include "services/runtime/interrupts.h"
#include "services/runtime/run_error.h"

namespace {

constexpr int kFailedStatus = 1;

// The end of a line the program writes itself to a standard stream: CR LF on Windows, where the
// streams are binary (the program's text stream and help text add the CR themselves).
#ifdef _WIN32
constexpr const char* kLineEnd = "\r\n";
#else
constexpr const char* kLineEnd = "\n";
#endif

// The character set of the plain lines after a run and of the check's report: on Windows
// UTF-8, which the program's text stream writes as the console, a file or a pipe takes it
// (services/platform/win32/console_text_stream.h); on Linux the locale's.
vornel::HostCharset streams_charset() {
#ifdef _WIN32
  return vornel::HostCharset::utf8();
#else
  return vornel::HostCharset::from_locale();
#endif
}

// A line of the run's notes in the character set of the streams, its control bytes escaped. The
// streams are in the set of the host's names (the locale's on Linux, UTF-8 on Windows, which the
// console's text stream writes as the console's letters, as UTF-8 into a file and as code page
// 437 bytes into a pipe), so a folder named in it that code page 437 cannot spell is shown by its
// host name.
std::string line_on_host(const vornel::Text& line,
                         const std::optional<vornel::RunNotes::FolderName>& folder,
                         const vornel::HostCharset& charset) {
  auto on_host = [&charset](const vornel::Text& part) {
    const vornel::Text shown = vornel::shown_safely(part);
    return charset.to_host(shown).value_or(shown);
  };
  if (folder && !folder->shown.empty()) {
    std::string result;
    std::size_t from = 0;
    for (std::size_t at = line.find(folder->shown); at != vornel::Text::npos;
         at = line.find(folder->shown, from)) {
      result += on_host(line.substr(from, at - from)) + vornel::shown_safely(folder->host);
      from = at + folder->shown.size();
    }
    return result + on_host(line.substr(from));
  }
  return on_host(line);
}

// The plain words about how the run ended, after the last screen: on the terminal when the run
// is on one, else on standard error, in the character set of the streams.
void show_run_notes(const vornel::RunNotes& notes, vornel::Console& console,
                    const vornel::HostCharset& charset) {
  if (notes.lines().empty()) return;
  const bool on_terminal = console.input_is_terminal() && console.output_is_terminal();
#ifdef _WIN32
  // Shown as their letters on the console, whatever its code page.
  std::ostream& out = vornel::console_text_stream(on_terminal ? vornel::StandardStream::kOutput
                                                              : vornel::StandardStream::kError);
#else
  std::ostream& out = on_terminal ? std::cout : std::cerr;
#endif
  for (const vornel::Text& line : notes.lines()) {
    out << "vornel10: " << line_on_host(line, notes.folder(), charset) << '\n';
  }
  out.flush();
}

// A signal that came while the run ended, or a stop asked for during the hand-back of the
// terminal, is acted on once the terminal is back.
void act_on_signals_left(int signal) {
  if (signal == 0) signal = vornel::pending_interrupt();
  vornel::honour_stop_request();
  if (signal != 0) vornel::die_of_signal(signal);
}

// A failure that left the program itself (never a planned ending): the terminal is back by
// now, as the backend was destroyed on the way out. One line on standard error, written
// without allocating, as the failure may be the lack of memory.
int failed(const char* what) {
  std::fprintf(stderr, "vornel10: %s%s", what, kLineEnd);
  act_on_signals_left(0);
  return kFailedStatus;
}

// The home folder for the readings of a typed path, as the platform reads its variable.
vornel::HomeFolder home_folder(vornel::HostFileSystem& host) {
  return vornel::home_folder_of(vornel::home_folder_variable_value(), host.name_charset());
}

#ifdef _WIN32
// Standard error's text stream, reached only at the first notice written.
class NoticesOnDemand final : public std::streambuf {
 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    return stream().rdbuf()->sputc(traits_type::to_char_type(c));
  }
  std::streamsize xsputn(const char* text, std::streamsize count) override {
    return stream().rdbuf()->sputn(text, count);
  }
  int sync() override { return used_ ? stream().rdbuf()->pubsync() : 0; }

 private:
  std::ostream& stream() {
    used_ = true;
    return vornel::console_text_stream(vornel::StandardStream::kError);
  }
  bool used_ = false;
};
#endif

// The program proper, once the console can be shown.
int run(vornel::ConsoleBackend& backend, const std::optional<vornel::GivenPath>& given_path) {
  vornel::NativeHostFileSystem host;
  vornel::ErrorState errors;
  vornel::Console console(backend.sink(), backend.keys(), errors);
  vornel::RecordFiles files(host, errors);

#ifdef _WIN32
  // The notices of an ending (input that ran out, a line refused) end in CR LF like the rest.
  // The text stream is made only when a notice is written: made at every start, it was torn
  // down at the exit of a run a break ended, and that exit then sometimes crashed.
  NoticesOnDemand notices_buffer;
  std::ostream notices(&notices_buffer);
#else
  std::ostream& notices = std::cerr;
#endif
  vornel::RunOutcome outcome =
      vornel::RunEnding(console, files, errors, vornel::kClosingPause, notices).run([&] {
        vornel::run_notes_repair(console, files, errors, given_path, home_folder(host));
      });
  backend.finish(console.screen());
  show_run_notes(errors.notes(), console, streams_charset());
  act_on_signals_left(outcome.signal);
  return outcome.exit_status;
}

// Why the path given on the command line is refused, on standard error. The path is the host's
// own text: on the Windows console it is written as UTF-16, so that every letter shows.
void report_refused_path(const std::string& path, const char* reason) {
  const std::string line = "vornel10: " + path + ": " + reason + kLineEnd;
#ifdef _WIN32
  (void)vornel::write_host_text(vornel::StandardStream::kError, line);
#else
  std::fputs(line.c_str(), stderr);
#endif
}

// A path given on the command line, in the host's names' character set; nullopt, said on
// standard error, when its bytes are not valid there.
std::optional<vornel::GivenPath> given_path_of(const vornel::Text& path) {
  vornel::NativeHostFileSystem host;
  std::optional<vornel::GivenPath> given = vornel::given_path_of(path, host.name_charset());
  if (!given) {
    report_refused_path(path, "the path is not valid in the character set of the locale");
  }
  return given;
}

// The text with the line ends of the host's text files: CR LF on Windows.
std::string with_host_line_ends(const std::string& text) {
#ifdef _WIN32
  std::string lines;
  for (char c : text) {
    if (c == '\n') lines += '\r';
    lines += c;
  }
  return lines;
#else
  return text;
#endif
}

int check(const vornel::Command& command) {
  // The path is the host's own; it is looked up as if typed at the prompt and taken unchanged.
  const std::optional<vornel::GivenPath> given = given_path_of(command.check_path);
  if (!given) return vornel::kUsageStatus;
  vornel::NativeHostFileSystem host;
#ifdef _WIN32
  // The report in UTF-8: the console shows every letter of the folder's name, whatever its
  // code page, as does a file; code page 437 bytes have "?" for the letters they lack.
  std::ostream& out = vornel::console_text_stream(vornel::StandardStream::kOutput);
  std::ostream& errors = vornel::console_text_stream(vornel::StandardStream::kError);
  const int status = vornel::run_check(host, given->entry, streams_charset(), out, errors,
                                       command.summary, given->host, home_folder(host));
  out.flush();
  errors.flush();
  return status;
#else
  return vornel::run_check(host, given->entry, streams_charset(), std::cout, std::cerr,
                           command.summary, given->host, home_folder(host));
#endif
}

// The check's own failures are status 2, never 1: 1 tells a script to repair the data set.
int check_command(const vornel::Command& command) {
  try {
    return check(command);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "vornel10: out of memory; the check did not finish%s", kLineEnd);
  } catch (const std::exception& unexpected) {
    std::fprintf(stderr, "vornel10: the check did not finish: %s%s", unexpected.what(), kLineEnd);
  } catch (...) {
    std::fprintf(stderr, "vornel10: the check did not finish: an unexpected failure%s", kLineEnd);
  }
  return vornel::kCheckUnreadable;
}

// Everything but the interactive repair: the check, the help, the version, a usage error.
int run_command(const vornel::Command& command) {
  switch (command.kind) {
    case vornel::CommandKind::kCheck:
      return check_command(command);
    case vornel::CommandKind::kKeys:
      return vornel::run_key_probe(command.keys_log);
    case vornel::CommandKind::kHelp:
      std::cout << with_host_line_ends(vornel::help_text()) << std::flush;
      return std::cout ? 0 : kFailedStatus;
    case vornel::CommandKind::kVersion:
      std::cout << with_host_line_ends(vornel::version_text()) << std::flush;
      return std::cout ? 0 : kFailedStatus;
    case vornel::CommandKind::kUsageError:
    case vornel::CommandKind::kRepair:
      break;
  }
  std::cerr << with_host_line_ends(vornel::usage_text(command.error));
  return vornel::kUsageStatus;
}

// The program once the process-wide settings are made, with the arguments after its name.
int program_main(const std::vector<std::string_view>& arguments) {
  const vornel::Command command = vornel::parse_command_line(arguments);
  // The runs on the terminal catch the signals they wait on, before curses starts: it then
  // leaves window size changes to this program.
  const bool on_the_console =
      command.kind == vornel::CommandKind::kRepair || command.kind == vornel::CommandKind::kKeys;
  if (on_the_console) {
    vornel::install_interrupt_handlers();
  } else {
#ifndef _WIN32
    // A report into a pipe that closes fails as a write to a full disk does.
    vornel::ignore_write_signals();
#endif
  }
  // The path argument is the host's own, as --check's is.
  std::optional<vornel::GivenPath> given_path;
  if (command.path) {
    given_path = given_path_of(*command.path);
    if (!given_path) return vornel::kUsageStatus;
  }
  // Nothing leaves main uncaught: each catch below runs after the terminal is given back.
  try {
    if (command.kind != vornel::CommandKind::kRepair) return run_command(command);
    vornel::ConsoleBackend backend;
    return run(backend, given_path);
  } catch (const vornel::TerminalUnusable& unusable) {
    return failed(unusable.what());
  } catch (const vornel::Interrupted& interrupted) {
    act_on_signals_left(interrupted.signal);
    return kFailedStatus;
  } catch (const std::bad_alloc&) {
    return failed("out of memory");
  } catch (const std::exception& unexpected) {
    // Reached only by a fault of the program itself.
    return failed(unexpected.what());
  } catch (...) {
    return failed("an unexpected failure ended the run");
  }
}

// The status of a run that cannot go on at all: 2 for a check, whose 1 tells a script to
// repair, else 1. Worked out from the arguments without allocating, before anything else.
int g_status_when_stuck = kFailedStatus;

template <typename Char>
void note_status_when_stuck(int argc, Char** argv) {
  static constexpr char kCheck[] = "--check";
  for (int i = 1; i < argc; ++i) {
    int same = 0;
    while (same < 7 && argv[i][same] == static_cast<Char>(kCheck[same])) ++same;
    if (same == 7) g_status_when_stuck = vornel::kCheckUnreadable;
  }
}

// When not even an exception can be made (the memory for it is gone), the C++ run-time ends
// the process through here instead of raising it.
[[noreturn]] void cannot_go_on() {
  static constexpr char kMessage[] = "vornel10: out of memory; the program cannot go on\n";
  std::fwrite(kMessage, 1, sizeof kMessage - 1, stderr);
  std::_Exit(g_status_when_stuck);
}

}  // namespace

// The process-wide settings are made here and nowhere else (services/platform/native.h).
#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  note_status_when_stuck(argc, argv);
  std::set_terminate(cannot_go_on);
  vornel::set_up_process();
  std::vector<std::string> arguments = vornel::arguments_in_utf8(argc, argv);
  // "/?" asks for the help, as with every Windows program.
  if (arguments.size() == 1 && arguments[0] == "/?") arguments[0] = "--help";
  const int status =
      program_main(std::vector<std::string_view>(arguments.begin(), arguments.end()));
  // A window of the program's own keeps its last screen until the user has read it.
  vornel::keep_own_window_open();
  return status;
}
#else
int main(int argc, char** argv) {
  note_status_when_stuck(argc, argv);
  std::set_terminate(cannot_go_on);
  vornel::set_up_process();
  return program_main(std::vector<std::string_view>(argv + 1, argv + argc));
}
#endif
