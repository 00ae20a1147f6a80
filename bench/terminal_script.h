// The user's side of a run on a pseudo-terminal: waits for the banner and types a key, waits for
// the path prompt and types the line and Enter, answers the closing prompt with a key. Each
// answer waits for its prompt's text and a moment of quiet, or for a long quiet spell.
#pragma once

#include <cstdint>
#include <string>

namespace vornel::bench {

struct TerminalRun {
  std::uint64_t bytes = 0;  // everything the program wrote to the terminal
  double seconds = 0;       // from the Enter after the path to the closing prompt (or the end)
  bool gave_up = false;     // the program was still running after two minutes
};

// Reads the terminal's master side until the program closes it.
[[nodiscard]] TerminalRun answer_on_terminal(int master, const std::string& line);

}  // namespace vornel::bench
