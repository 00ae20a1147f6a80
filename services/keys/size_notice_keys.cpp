// Dropping the keys read while the size notice hides the screen.
#include "services/keys/size_notice_keys.h"

#include <utility>

#include "services/runtime/interrupts.h"
#include "services/runtime/run_error.h"

namespace vornel {

namespace {

const Text kCtrlC(1, '\x03');

}  // namespace

SizeNoticeKeys::SizeNoticeKeys(KeySource& keys, std::function<bool()> notice_shown,
                               std::function<void()> beep)
    : keys_(keys), notice_shown_(std::move(notice_shown)), beep_(std::move(beep)) {}

std::optional<KeyRead> SizeNoticeKeys::poll() {
  while (std::optional<KeyRead> read = keys_.poll()) {
    if (!drop(*read)) return read;
  }
  return std::nullopt;
}

KeyRead SizeNoticeKeys::wait() {
  for (;;) {
    KeyRead read = keys_.wait();
    if (!drop(read)) return read;
  }
}

bool SizeNoticeKeys::drop(const KeyRead& read) {
  if (read.end_of_input || read.key.empty() || !notice_shown_()) return false;
  // A terminal that cannot be made larger would otherwise hold the user for good: Ctrl-C ends
  // the run there as an interrupt does, with the files closed and the terminal put back.
  if (read.key == kCtrlC) throw Interrupted{kInterruptSignal};
  beep_();
  return true;
}

}  // namespace vornel
