// Plain words for the user about how a run ended, beyond what its screens show: what stopped it
// before anything was written, what another program did to the data set meanwhile, or that the
// run ended on its screens without doing what it is for. They are shown after the last screen
// (on standard error when the run is redirected), each on a line of its own.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "services/text.h"

namespace vornel {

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

}  // namespace vornel
