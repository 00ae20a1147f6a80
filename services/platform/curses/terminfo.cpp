// tigetstr with its two ways of saying "not there" folded into one, the cursor addressing
// capability expanded with its padding through the terminfo library, and the description
// loaded for the keyboard alone. term.h defines the capabilities' names as macros, so it
// stays in this file.
#include "services/platform/curses/terminfo.h"

#include <curses.h>
#include <term.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace vornel {

std::optional<std::string> terminfo_string(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return std::nullopt;
  return std::string(value);
}

namespace {

std::string collected;

int collect(int byte) {
  collected.push_back(static_cast<char>(byte));
  return byte;
}

std::string_view terminal_type() {
  const char* name = std::getenv("TERM");
  return name != nullptr ? name : "";
}

}  // namespace

std::string cursor_move(int row, int column) {
  collected.clear();
  const std::optional<std::string> address = terminfo_string("cup");
  if (!address) return {};
  const char* control = tiparm(address->c_str(), row, column);
  if (control != nullptr) tputs(control, 1, collect);
  return collected;
}

InputTerminal describe_input_terminal() {
  int error = 0;
  if (setupterm(nullptr, 0, &error) != OK) return {built_in_sequence_table(), std::nullopt};
  return {build_sequence_table(terminfo_string, key_numbering_of(terminal_type())),
          meta_escape_controls(terminal_type(), terminfo_string)};
}

}  // namespace vornel
