// Loading the terminal description for the keyboard alone. term.h defines terminfo_string names
// as macros, so it stays in this file.
#include "services/platform/curses/input_terminfo.h"

#include <curses.h>
#include <term.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "services/platform/curses/terminfo_string.h"

namespace vornel {

namespace {

std::string_view terminal_type() {
  const char* name = std::getenv("TERM");
  return name != nullptr ? name : "";
}

}  // namespace

InputTerminal describe_input_terminal() {
  int error = 0;
  if (setupterm(nullptr, 0, &error) != OK) return {built_in_sequence_table(), std::nullopt};
  return {build_sequence_table(terminfo_string, key_numbering_of(terminal_type())),
          meta_escape_controls(terminal_type(), terminfo_string)};
}

}  // namespace vornel
