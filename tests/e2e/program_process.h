// Runs the real vornel10 binary as a child process with redirected standard input and output:
// the input from a text, the output into a file, and how the process ended.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vornel::testing {

struct ProcessEnd {
  int status = -1;  // the exit code, or -1 when a signal ended the process
  int signal = 0;   // the signal that ended it, or 0
  std::string output;
  std::string errors;
};

// The program's path: the one of this build, or the Windows program when the tests drive it
// under wine (the variable VORNEL10_WINDOWS names it; make test-windows sets it).
[[nodiscard]] std::string program_path();
// True when the tests drive the Windows program under wine.
[[nodiscard]] bool driving_windows_program();
// The command that starts the program: wine and the Windows program, or the program alone.
[[nodiscard]] std::vector<std::string> program_command();
// The same as one shell line (no word of it holds a blank or a quote); the Windows program
// runs there through the console sharer that VORNEL10_WINDOWS_SHARER names, when it is set.
[[nodiscard]] std::string program_shell_line();

struct ProcessOptions {
  std::vector<std::string> arguments;
  // Set: runs the program under this prefix command (e.g. one that drops privileges).
  std::vector<std::string> prefix;
  // Called with the child's pid and the output file's path while it runs; the input pipe is
  // kept open until it returns (empty: the input ends once written).
  std::function<void(int pid, const std::string& output_path)> while_running;
  // Set: the program runs in this folder instead of the test's own.
  std::string working_folder;
  // Variables set for the program ({"LANG", "C.UTF-8"}); an empty value removes the variable.
  std::vector<std::pair<std::string, std::string>> environment;
  // Variables the Windows program gets from a cmd of wine's that starts it, for those that wine
  // gives a value of its own at the start (USERPROFILE): the names and values hold no blank,
  // nor do the arguments then. The Linux program ignores them.
  std::vector<std::pair<std::string, std::string>> windows_environment;
  // Set: that cmd first changes to this folder, spelled as given ("z:\\tmp\\x"): the Windows
  // program starts in it as a shortcut or cmd leaves it. Without a blank, as above.
  std::string windows_working_folder;
};

// Runs the program with the input bytes on its standard input.
[[nodiscard]] ProcessEnd run_program(const std::string& input, const ProcessOptions& options = {});

// Lines as the program writes its plain text (the check's report, the words after a run): each
// LF as CR LF for the Windows program, as a Windows text file ends its lines; unchanged else.
[[nodiscard]] std::string program_lines(const std::string& text);

// Reads a whole file (empty when it cannot be read).
[[nodiscard]] std::string file_text(const std::string& path);

}  // namespace vornel::testing
