// The shell line that runs a program in a tmux window and keeps, in the window's folder, what
// tests compare afterwards: the terminal's modes before and after it (stty -g), its process id
// (the shell that writes it then becomes the program) and its exit status.
#pragma once

#include <string>

namespace vornel::testing {

struct WatchFiles {
  std::string modes_before = "before";
  std::string modes_after = "after";
  std::string pid = "pid";
  std::string status = "status";
};

// The line for TmuxSession::run. The command must not hold single quotes. The window's own
// exit status is the program's.
[[nodiscard]] std::string watched_line(const std::string& command, const WatchFiles& files = {});

}  // namespace vornel::testing
