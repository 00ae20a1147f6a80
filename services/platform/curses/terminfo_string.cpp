// tigetstr with its two ways of saying "not there" folded into one.
#include "services/platform/curses/terminfo_string.h"

#include <curses.h>
#include <term.h>

namespace vornel {

std::optional<std::string> terminfo_string(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return std::nullopt;
  return std::string(value);
}

}  // namespace vornel
