// termios raw input, with output processing left alone for messages on standard error.
#include "services/platform/posix/raw_input_mode.h"

#include <unistd.h>

#include <utility>

#include "services/platform/posix/descriptors.h"

namespace vornel {

RawInputMode::RawInputMode(int fd, std::optional<MetaEscapeControls> meta)
    : fd_(fd), meta_(std::move(meta)) {
  if (tcgetattr(fd_, &before_) != 0) return;
  saved_ = true;
  termios raw = before_;
  raw.c_iflag &=
      ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(fd_, TCSANOW, &raw);
  if (meta_) send(meta_->switch_on);
}

// A control goes to the terminal on the input descriptor; where it cannot be written there
// (opened for reading only) the mode simply stays.
void RawInputMode::send(const std::string& control) {
  [[maybe_unused]] bool sent = write_all(fd_, control.data(), control.size());
}

void RawInputMode::restore() {
  if (!saved_) return;
  saved_ = false;
  if (meta_) send(meta_->put_back);
  tcsetattr(fd_, TCSANOW, &before_);
}

}  // namespace vornel
