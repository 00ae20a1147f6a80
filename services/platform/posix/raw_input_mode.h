// A terminal on standard input switched to raw mode while standard output goes elsewhere (so
// that no curses library owns the terminal): bytes arrive one by one, unechoed, Ctrl-C as a
// byte. Where controls are given (Alt as ESC on the xterm family), they are sent to the
// terminal too. The modes before are put back exactly.
#pragma once

#include <termios.h>

#include <optional>
#include <string>

#include "services/keys/key_table.h"

namespace vornel {

class RawInputMode {
 public:
  explicit RawInputMode(int fd, std::optional<MetaEscapeControls> meta = std::nullopt);
  ~RawInputMode() { restore(); }
  RawInputMode(const RawInputMode&) = delete;
  RawInputMode& operator=(const RawInputMode&) = delete;

  // Puts the saved modes back; later calls do nothing.
  void restore();

 private:
  void send(const std::string& control);

  int fd_;
  bool saved_ = false;
  termios before_{};
  std::optional<MetaEscapeControls> meta_;
};

}  // namespace vornel
