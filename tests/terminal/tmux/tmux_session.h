// A detached tmux session on a private server socket, for tests that drive a program on a real
// terminal: run a command in its one 80x25 window, type keys, read the screen and the cursor,
// wait for texts, bells and the command's end, resize the window. The server dies with the object,
// and with the test's process when that is killed (a test's timeout) before the object goes.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vornel::testing {

// How the command in the pane ended.
struct PaneExit {
  int status = -1;  // the exit status as a shell gives it (128 + N after signal N)
};

struct PaneCursor {
  int x = 0;  // column, from 0
  int y = 0;  // row, from 0
  bool visible = false;
};

using Environment = std::vector<std::pair<std::string, std::string>>;

class TmuxSession {
 public:
  static constexpr std::chrono::milliseconds kPatience{10000};

  // True when a tmux program can be run; tests skip when it cannot.
  [[nodiscard]] static bool available();

  // Starts the server and a session whose window is columns by rows, TERM tmux-256color.
  explicit TmuxSession(int columns = 80, int rows = 25);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Runs a shell command line in the window (replacing what ran there), with these variables
  // added to the environment, in the given directory (the current one when empty). When it
  // ends, the window keeps showing what it left (nothing else is printed or scrolled).
  void run(const std::string& command, const Environment& environment = {},
           const std::string& directory = {});

  // Types keys by their tmux names ("F1", "C-Left", "M-a", "BTab", "Enter", "Escape", ...).
  void send_keys(const std::vector<std::string>& names);
  // Types a text literally, character by character.
  void send_text(const std::string& text);
  // Sends bytes to the command as they are, whatever the character set (a Latin-1 terminal's
  // keys, for one).
  void send_bytes(const std::string& bytes);

  // The visible rows of the window, trailing blanks trimmed, as UTF-8.
  [[nodiscard]] std::vector<std::string> screen();
  // The same rows joined with line feeds.
  [[nodiscard]] std::string screen_text();
  [[nodiscard]] PaneCursor cursor();

  // Waits, looking every 20 ms, until the text appears on the screen; false after the timeout.
  [[nodiscard]] bool wait_for_text(const std::string& text,
                                   std::chrono::milliseconds timeout = kPatience);
  // Waits until the command has ended; nothing after the timeout.
  [[nodiscard]] std::optional<PaneExit> wait_for_exit(
      std::chrono::milliseconds timeout = kPatience);

  void resize(int columns, int rows);

  // How many times the window's bell has rung so far (bells very close together may count
  // once: wait for each before causing the next).
  [[nodiscard]] int bells();
  // Waits until the bell has rung more than `count` times in all; false after the timeout.
  [[nodiscard]] bool wait_for_bells(int count, std::chrono::milliseconds timeout = kPatience);

  // Runs a tmux command against this server and gives its standard output; an empty text when
  // the command fails.
  std::string tmux(const std::vector<std::string>& arguments);

  // The name of the server's socket (tmux -L NAME).
  [[nodiscard]] const std::string& socket() const { return socket_; }

 private:
  void watch_for_the_end_of_this_process();

  std::string socket_;
  std::string target_;
  std::string scratch_;      // a private directory for the exit status files
  std::string status_file_;  // where the running command's exit status will be written
  std::string bell_file_;    // a line for each bell
  int runs_ = 0;
  int watcher_ = -1;  // the process that ends the server once this process is gone
};

}  // namespace vornel::testing
