// The keys of a terminal whose screen may be hidden behind the notice asking for at least
// 80x25: while the notice stands the user cannot see what a key would do, so every key read
// then is dropped with a beep. It neither ends a key wait nor reaches an entry. Ctrl-C alone
// ends the run there, as an interrupt from outside does, so a terminal that cannot be made
// larger does not hold the user.
#pragma once

#include <functional>
#include <optional>

#include "services/console/console_seams.h"

namespace vornel {

class SizeNoticeKeys final : public KeySource {
 public:
  // notice_shown tells whether the notice stands now; beep sounds for each key dropped.
  SizeNoticeKeys(KeySource& keys, std::function<bool()> notice_shown, std::function<void()> beep);

  bool is_terminal() const override { return keys_.is_terminal(); }
  std::optional<KeyRead> poll() override;
  KeyRead wait() override;
  void discard_typeahead() override { keys_.discard_typeahead(); }
  std::optional<Text> read_line_bytes() override { return keys_.read_line_bytes(); }

 private:
  // True when the key read must be dropped (and beeps for it).
  bool drop(const KeyRead& read);

  KeySource& keys_;
  std::function<bool()> notice_shown_;
  std::function<void()> beep_;
};

}  // namespace vornel
