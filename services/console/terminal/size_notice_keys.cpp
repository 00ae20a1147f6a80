// Dropping the keys read while the size notice hides the screen.
#include "services/console/terminal/size_notice_keys.h"

#include <utility>

namespace vornel {

// Wraps another key source: poll and wait keep reading from it until drop lets a read through, and
// keys typed under the notice are swallowed with a beep.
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
  // The end of the input passes even under the notice, otherwise wait could go round forever.
  if (read.end_of_input || read.key.empty() || !notice_shown_()) return false;
  beep_();
  return true;
}

}  // namespace vornel
