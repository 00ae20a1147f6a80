// Expanding the cursor addressing capability with its padding through the terminfo library.
#include "services/platform/curses/cursor_control.h"

#include <curses.h>
#include <term.h>

#include <optional>
#include <string>

#include "services/platform/curses/terminfo_string.h"

namespace vornel {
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
