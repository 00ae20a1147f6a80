// termios raw input, with output processing left alone for messages on standard error.
#include "services/console/terminal/raw_input_mode.h"

#include <unistd.h>

namespace vornel {

RawInputMode::RawInputMode(int fd) : fd_(fd) {
  if (tcgetattr(fd_, &before_) != 0) return;
  saved_ = true;
  termios raw = before_;
  raw.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(fd_, TCSANOW, &raw);
}

void RawInputMode::restore() {
  if (!saved_) return;
  saved_ = false;
  tcsetattr(fd_, TCSANOW, &before_);
}

}  // namespace vornel
