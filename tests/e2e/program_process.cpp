// The child process running vornel10.
#include "tests/e2e/program_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "tests/support/scratch_path.h"

namespace vornel::testing {

namespace {

// A file name for the child's output, unique to this process and call.
std::string scratch_path(const char* what) {
  static int counter = 0;
  return (temporary_folder() / "vornel-e2e-").string() + std::to_string(getpid()) + "-" +
         std::to_string(++counter) + "." + what;
}

[[noreturn]] void exec_child(int input_fd, const std::string& out, const std::string& err,
                             const std::vector<std::string>& argv, const ProcessOptions& options) {
  // The Windows program writes UTF-8 into a file unless asked for the DOS bytes, which these
  // tests compare with the Linux program's; a test may set the variable otherwise, or unset it.
  if (driving_windows_program()) setenv("VORNEL10_CODE_PAGE", "437", 1);
  for (const auto& [name, value] : options.environment) {
    if (value.empty()) {
      unsetenv(name.c_str());
    } else {
      setenv(name.c_str(), value.c_str(), 1);
    }
  }
  if (!options.working_folder.empty() && chdir(options.working_folder.c_str()) != 0) _exit(127);
  int out_fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out_fd < 0 || err_fd < 0) _exit(127);
  dup2(input_fd, 0);
  dup2(out_fd, 1);
  dup2(err_fd, 2);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  _exit(127);
}

}  // namespace

// Wine's own loader, called directly: the wrapper script warns about a missing 32-bit wine.
constexpr const char* kWine = "/usr/lib/wine/wine64";

const char* windows_program() {
  const char* exe = std::getenv("VORNEL10_WINDOWS");
  return exe != nullptr && *exe != '\0' ? exe : nullptr;
}

std::string program_path() {
  const char* exe = windows_program();
  return exe != nullptr ? exe : VORNEL10_BINARY;
}

bool driving_windows_program() {
  return windows_program() != nullptr;
}

std::vector<std::string> program_command() {
  if (driving_windows_program()) return {kWine, program_path()};
  return {program_path()};
}

namespace {

// The Windows program started by wine's cmd, after "cd /d FOLDER" when a folder is given and
// "set NAME=VALUE" for each variable; wine gives a program it starts itself USERPROFILE and
// others of its own, a program cmd starts keeps cmd's. The program's path on drive Z:, where
// wine has the Linux root.
std::vector<std::string> command_through_cmd(const ProcessOptions& options) {
  std::vector<std::string> command{kWine, "cmd", "/c"};
  if (!options.windows_working_folder.empty()) {
    command.insert(command.end(), {"cd", "/d", options.windows_working_folder + "&&"});
  }
  for (const auto& [name, value] : options.windows_environment) {
    command.push_back("set");
    command.push_back(name + "=" + value + "&&");
  }
  std::string path = "Z:" + program_path();
  std::replace(path.begin(), path.end(), '/', '\\');
  command.push_back(path);
  return command;
}

}  // namespace

std::string program_shell_line() {
  const char* sharer = std::getenv("VORNEL10_WINDOWS_SHARER");
  if (driving_windows_program() && sharer != nullptr && *sharer != '\0') {
    // In tmux wine gives the program a console of its own, where it would wait for a key at
    // the end: the sharer runs it on a console shared as in a cmd window. The program's path
    // on drive Z:, each backslash doubled for the shell.
    std::string line = std::string(kWine) + " " + sharer + " Z:";
    for (char c : program_path()) line += c == '/' ? std::string("\\\\") : std::string(1, c);
    return line;
  }
  std::string line;
  for (const std::string& word : program_command()) line += (line.empty() ? "" : " ") + word;
  return line;
}

std::string program_lines(const std::string& text) {
  if (!driving_windows_program()) return text;
  std::string lines;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) lines += '\r';
    lines += text[i];
  }
  return lines;
}

std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ProcessEnd run_program(const std::string& input, const ProcessOptions& options) {
  const std::string out = scratch_path("out");
  const std::string err = scratch_path("err");
  std::vector<std::string> argv = options.prefix;
  const std::vector<std::string> command =
      driving_windows_program() &&
              (!options.windows_environment.empty() || !options.windows_working_folder.empty())
          ? command_through_cmd(options)
          : program_command();
  argv.insert(argv.end(), command.begin(), command.end());
  argv.insert(argv.end(), options.arguments.begin(), options.arguments.end());
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) throw std::runtime_error("pipe");
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    close(pipe_fds[1]);
    exec_child(pipe_fds[0], out, err, argv, options);
  }
  close(pipe_fds[0]);
  // The input is small: it fits in the pipe and is written at once.
  std::signal(SIGPIPE, SIG_IGN);
  [[maybe_unused]] auto written = write(pipe_fds[1], input.data(), input.size());
  if (options.while_running) options.while_running(pid, out);
  close(pipe_fds[1]);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  ProcessEnd end;
  if (WIFEXITED(status)) end.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) end.signal = WTERMSIG(status);
  end.output = file_text(out);
  end.errors = file_text(err);
  unlink(out.c_str());
  unlink(err.c_str());
  return end;
}

}  // namespace vornel::testing
