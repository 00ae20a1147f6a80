// Expanding the cursor addressing capability with its padding through the terminfo library.
#include "services/console/terminal/cursor_control.h"

#include <curses.h>
#include <term.h>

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
  const char* address = tigetstr("cup");
  if (address == nullptr || address == reinterpret_cast<char*>(-1)) return {};
  const char* control = tiparm(address, row, column);
  if (control != nullptr) tputs(control, 1, collect);
  return collected;
}

}  // namespace vornel
