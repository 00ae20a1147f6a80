// The key sequences of the terminal on standard input when no curses screen is up (standard
// output is redirected): its description is loaded alone, without taking the terminal over.
#pragma once

#include <optional>

#include "services/keys/key_table.h"
#include "services/keys/meta_escape_mode.h"

namespace vornel {

struct InputTerminal {
  SequenceTable sequences;                 // the built-in ones and those of the description
  std::optional<MetaEscapeControls> meta;  // for Alt as ESC, on the xterm family
};

// What the description named by TERM says of the keyboard (only the built-in sequences when
// it is unknown).
[[nodiscard]] InputTerminal describe_input_terminal();

}  // namespace vornel
