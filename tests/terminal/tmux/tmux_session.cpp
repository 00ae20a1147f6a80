// Drives a private tmux server by running the tmux client for every step, argv without a shell.
#include "tests/terminal/tmux/tmux_session.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace vornel::testing {

namespace {

constexpr std::chrono::milliseconds kLookEvery{20};

struct Ran {
  int status = -1;
  std::string output;
};

// Runs a program by argv, standard output captured, standard error and input closed off.
Ran run_program(const std::vector<std::string>& argv) {
  int out[2];
  if (pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  Ran ran;
  char buffer[4096];
  ssize_t n;
  while ((n = read(out[0], buffer, sizeof buffer)) > 0) ran.output.append(buffer, n);
  close(out[0]);
  if (failed != 0) return {};
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ran;
}

// No status line, so the pane is the whole window; keys arrive promptly; a pane whose command
// ended stays to be read; the window keeps the size it is given.
constexpr std::pair<const char*, const char*> kServerOptions[] = {
    {"status", "off"},
    {"escape-time", "10"},
    {"remain-on-exit", "on"},
    {"default-terminal", "tmux-256color"},
    {"default-shell", "/bin/sh"},
    {"window-size", "manual"},
};

std::string unique_socket_name() {
  static std::atomic<int> counter{0};
  std::ostringstream name;
  name << "vornel-test-" << getpid() << "-" << counter++;
  return name.str();
}

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

bool TmuxSession::available() {
  return run_program({"tmux", "-V"}).status == 0;
}

TmuxSession::TmuxSession(int columns, int rows) : socket_(unique_socket_name()), target_("main") {
  std::string pattern = (std::filesystem::temp_directory_path() / "vornel-tmux-XXXXXX").string();
  if (mkdtemp(pattern.data()) != nullptr) scratch_ = pattern;
  // A placeholder runs until the first command replaces it.
  tmux({"new-session", "-d", "-s", target_, "-x", std::to_string(columns), "-y",
        std::to_string(rows), "cat"});
  for (const auto& [option, value] : kServerOptions) tmux({"set", "-g", option, value});
  // The session is detached, so every bell in its window is an alert, noted in a file.
  bell_file_ = scratch_ + "/bells";
  tmux({"set-hook", "-g", "alert-bell", "run-shell 'echo bell >> " + bell_file_ + "'"});
  resize(columns, rows);
  watch_for_the_end_of_this_process();
}

// A test killed by its timeout runs no destructor, and the tmux server, a daemon, would go on
// with the program under test in its window. A watcher in a session of its own looks every
// half second whether this process is still there and ends the server once it is not.
void TmuxSession::watch_for_the_end_of_this_process() {
  const std::string script =
      "while kill -0 \"$0\" 2>/dev/null; do sleep 0.5; done; "
      "exec tmux -L \"$1\" -f /dev/null kill-server";
  std::vector<std::string> argv{"/bin/sh", "-c", script, std::to_string(getpid()), socket_};
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  pid_t pid = 0;
  if (posix_spawn(&pid, args[0], &actions, &attributes, args.data(), environ) == 0) watcher_ = pid;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
}

TmuxSession::~TmuxSession() {
  if (watcher_ > 0) {
    kill(watcher_, SIGTERM);
    while (waitpid(watcher_, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  tmux({"kill-server"});
  std::error_code ignored;
  if (!scratch_.empty()) std::filesystem::remove_all(scratch_, ignored);
}

std::string TmuxSession::tmux(const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{"tmux", "-L", socket_, "-f", "/dev/null"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  Ran ran = run_program(argv);
  return ran.status == 0 ? ran.output : std::string{};
}

void TmuxSession::run(const std::string& command, const Environment& environment,
                      const std::string& directory) {
  // Wipe what the previous command left, so that waits see only the new command's screen.
  tmux({"send-keys", "-R", "-t", target_, ";", "clear-history", "-t", target_});
  std::vector<std::string> arguments{"respawn-pane", "-k", "-t", target_};
  if (!directory.empty()) arguments.insert(arguments.end(), {"-c", directory});
  for (const auto& [name, value] : environment) {
    arguments.insert(arguments.end(), {"-e", name + "=" + value});
  }
  // The command runs in a subshell, so that its own exit leaves the wrapper to note the status;
  // then the pane stays alive, as a dead pane would print a notice and scroll the screen.
  status_file_ = scratch_ + "/status-" + std::to_string(++runs_);
  arguments.push_back("(" + command + "\n); echo $? > '" + status_file_ + "'; exec sleep 1000000");
  tmux(arguments);
}

void TmuxSession::send_keys(const std::vector<std::string>& names) {
  std::vector<std::string> arguments{"send-keys", "-t", target_};
  arguments.insert(arguments.end(), names.begin(), names.end());
  tmux(arguments);
}

void TmuxSession::send_text(const std::string& text) {
  tmux({"send-keys", "-t", target_, "-l", text});
}

void TmuxSession::send_bytes(const std::string& bytes) {
  std::vector<std::string> arguments{"send-keys", "-t", target_, "-H"};
  for (unsigned char byte : bytes) {
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", byte);
    arguments.push_back(hex);
  }
  tmux(arguments);
}

std::vector<std::string> TmuxSession::screen() {
  return split_lines(tmux({"capture-pane", "-p", "-t", target_}));
}

std::string TmuxSession::screen_text() {
  return tmux({"capture-pane", "-p", "-t", target_});
}

PaneCursor TmuxSession::cursor() {
  std::istringstream in(
      tmux({"display-message", "-p", "-t", target_, "#{cursor_x} #{cursor_y} #{cursor_flag}"}));
  PaneCursor cursor;
  int flag = 0;
  in >> cursor.x >> cursor.y >> flag;
  cursor.visible = flag != 0;
  return cursor;
}

bool TmuxSession::wait_for_text(const std::string& text, std::chrono::milliseconds timeout) {
  auto give_up = std::chrono::steady_clock::now() + timeout;
  while (screen_text().find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() >= give_up) return false;
    std::this_thread::sleep_for(kLookEvery);
  }
  return true;
}

std::optional<PaneExit> TmuxSession::wait_for_exit(std::chrono::milliseconds timeout) {
  auto give_up = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    std::ifstream status(status_file_);
    std::string line;
    if (std::getline(status, line) && status.good()) return PaneExit{std::atoi(line.c_str())};
    // A command that killed the wrapper itself leaves a dead pane and no status file.
    if (tmux({"display-message", "-p", "-t", target_, "#{pane_dead}"}) == "1\n") {
      return PaneExit{};
    }
    if (std::chrono::steady_clock::now() >= give_up) return std::nullopt;
    std::this_thread::sleep_for(kLookEvery);
  }
}

int TmuxSession::bells() {
  std::ifstream file(bell_file_);
  int count = 0;
  for (std::string line; std::getline(file, line);) ++count;
  return count;
}

bool TmuxSession::wait_for_bells(int count, std::chrono::milliseconds timeout) {
  auto give_up = std::chrono::steady_clock::now() + timeout;
  while (bells() <= count) {
    if (std::chrono::steady_clock::now() >= give_up) return false;
    std::this_thread::sleep_for(kLookEvery);
  }
  return true;
}

void TmuxSession::resize(int columns, int rows) {
  tmux({"resize-window", "-t", target_, "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

}  // namespace vornel::testing
