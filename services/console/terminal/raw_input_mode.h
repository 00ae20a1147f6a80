// A terminal on standard input switched to raw mode while standard output goes elsewhere (so
// that no curses library owns the terminal): bytes arrive one by one, unechoed, Ctrl-C as a
// byte. The modes before are put back exactly.
#pragma once

#include <termios.h>

namespace vornel {

class RawInputMode {
 public:
  explicit RawInputMode(int fd);
  ~RawInputMode() { restore(); }
  RawInputMode(const RawInputMode&) = delete;
  RawInputMode& operator=(const RawInputMode&) = delete;

  // Puts the saved modes back; later calls do nothing.
  void restore();

 private:
  int fd_;
  bool saved_ = false;
  termios before_{};
};

}  // namespace vornel
