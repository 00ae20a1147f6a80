// Loading the terminal description for the keyboard alone. term.h defines capability names
// as macros, so it stays in this file.
#include "services/console/terminal/input_terminfo.h"

#include <curses.h>
#include <term.h>

#include <optional>
#include <string>

namespace vornel {

SequenceTable input_terminal_sequences() {
  int error = 0;
  if (setupterm(nullptr, 0, &error) != OK) return built_in_sequence_table();
  return build_sequence_table([](const char* name) -> std::optional<std::string> {
    char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return std::nullopt;
    return std::string(value);
  });
}

}  // namespace vornel
