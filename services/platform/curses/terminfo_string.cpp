// tigetstr with its two ways of saying "not there" folded into one, and the cursor addressing
// capability expanded with its padding through the terminfo library.
#include "services/platform/curses/terminfo_string.h"

#include <curses.h>
#include <term.h>

#include <optional>
#include <string>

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

}  // namespace

std::string cursor_move(int row, int column) {
  collected.clear();
  const std::optional<std::string> address = terminfo_string("cup");
  if (!address) return {};
  const char* control = tiparm(address->c_str(), row, column);
  if (control != nullptr) tputs(control, 1, collect);
  return collected;
}

}  // namespace vornel
