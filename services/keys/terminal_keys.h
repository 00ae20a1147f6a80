// The console's keys from a terminal: bytes read from its descriptor (in raw mode) through the
// key decoder, an ESC alone told from a sequence by the escape delay, waits that block in
// poll() and wake for terminating signals and for window resizes.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "services/console/console_seams.h"
#include "services/keys/input_device.h"
#include "services/keys/key_decoder.h"

namespace vornel {

class TerminalKeys final : public KeySource {
 public:
  static constexpr std::chrono::milliseconds kEscapeDelay{50};

  // Reads keys from the terminal's input. When a wait is woken by a signal that does not end
  // the run (a window size change), on_resize runs.
  TerminalKeys(std::unique_ptr<InputDevice> input, KeyDecoder decoder,
               std::function<void()> on_resize = {},
               std::chrono::milliseconds escape_delay = kEscapeDelay);

  bool is_terminal() const override { return true; }
  std::optional<KeyRead> poll() override;
  // Throws Interrupted{kHangupSignal} when the terminal has gone away.
  KeyRead wait() override;
  void discard_typeahead() override;
  std::optional<Text> read_line_bytes() override { return std::nullopt; }

  // Called for every key the decoder completes, dropped ones (an empty text) included, with
  // the bytes that made it; for the key probe.
  using KeyObserver = std::function<void(const std::string& bytes, const Text& key)>;
  void observe(KeyObserver observer) { observer_ = std::move(observer); }

 private:
  // Looks without waiting and reads what has come; false when nothing had.
  bool read_waiting_bytes();
  void read_bytes();
  void take(const std::optional<Text>& key);
  void take_one(const Text& key);
  void resized();
  [[nodiscard]] std::chrono::milliseconds delay_left() const;
  KeyRead next_key();

  std::unique_ptr<InputDevice> input_;
  KeyDecoder decoder_;
  std::function<void()> on_resize_;
  std::chrono::milliseconds escape_delay_;
  std::chrono::steady_clock::time_point last_byte_{};
  std::deque<Text> keys_;
  KeyObserver observer_;
  std::string bytes_;  // the bytes of the key being decoded, for the observer
};

}  // namespace vornel
