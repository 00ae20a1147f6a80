// The console's keys from the Windows console input: its key events through the console key
// table (services/keys/console_key_table.h), the break keys from the control handler in
// order with them, waits that block on the input and the handler's wake-up event, and window
// size changes handed to a callback. The input mode is set for the run (Ctrl-C a key, no line
// editing or echo by the console, window size events on) and put back at the end.
#pragma once

#include <deque>
#include <functional>
#include <optional>

#include "services/console/console_seams.h"
#include "services/keys/console_key_table.h"

namespace vornel {

class ConsoleKeys final : public KeySource {
 public:
  // console_input is the console input handle (a HANDLE); on_resize runs for each window
  // size change the console reports.
  ConsoleKeys(void* console_input, std::function<void()> on_resize);
  ~ConsoleKeys() override;
  ConsoleKeys(const ConsoleKeys&) = delete;
  ConsoleKeys& operator=(const ConsoleKeys&) = delete;

  bool is_terminal() const override { return true; }
  // Throws Interrupted when the run must end.
  std::optional<KeyRead> poll() override;
  KeyRead wait() override;
  void discard_typeahead() override;
  std::optional<Text> read_line_bytes() override { return std::nullopt; }

  // Puts back the input mode the console had; keys are no longer taken from the handler.
  void restore();

  // Called for every event read and its key text (nothing: no key press; empty: dropped), and
  // with no event for a break key from the control handler; for the key probe.
  using EventObserver =
      std::function<void(const ConsoleKeyEvent* event, const std::optional<Text>& key)>;
  void observe(EventObserver observer) { observer_ = std::move(observer); }

 private:
  // Reads what has come, without waiting; false when nothing had.
  bool read_waiting();
  void take(const std::optional<Text>& key);
  KeyRead next_key();

  void* input_;
  std::function<void()> on_resize_;
  unsigned long saved_mode_ = 0;
  bool mode_saved_ = false;
  ConsoleKeyReader reader_;
  std::deque<Text> keys_;
  EventObserver observer_;
};

}  // namespace vornel
