// The key sequences of the terminal on standard input when no curses screen is up (standard
// output is redirected): its description is loaded alone, without taking the terminal over.
#pragma once

#include "services/console/terminal/key_table.h"

namespace vornel {

// The built-in sequences and those of the description named by TERM (none when unknown).
[[nodiscard]] SequenceTable input_terminal_sequences();

}  // namespace vornel
