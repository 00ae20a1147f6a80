// The terminal's description (terminfo) as curses has read it: a string capability, the
// control string that moves the cursor (for output sent after the curses session has ended),
// and the keyboard of the terminal on standard input when no curses screen is up (standard
// output redirected), its description loaded alone, without taking the terminal over.
#pragma once

#include <optional>
#include <string>

#include "services/keys/key_table.h"

namespace vornel {

// The capability's text, or nothing when the description lacks it or it is not a string.
// Needs curses to have read the description (setupterm or newterm) first.
[[nodiscard]] std::optional<std::string> terminfo_string(const char* name);

// The bytes that move the cursor to a row and column (counted from 0), padding included;
// empty when the description has no cursor addressing.
[[nodiscard]] std::string cursor_move(int row, int column);

struct InputTerminal {
  SequenceTable sequences;                 // the built-in ones and those of the description
  std::optional<MetaEscapeControls> meta;  // for Alt as ESC, on the xterm family
};

// What the description named by TERM says of the keyboard (only the built-in sequences when
// it is unknown).
[[nodiscard]] InputTerminal describe_input_terminal();

}  // namespace vornel
