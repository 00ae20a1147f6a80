// A key source that plays a script: key texts in order, then (optionally) the end of input,
// and whole lines for redirected-input mode. Keys typed after a pause arrive only when the
// console waits, so a test can look at the screen between the parts of its script.
#pragma once

#include <deque>
#include <initializer_list>
#include <optional>
#include <stdexcept>

#include "services/console/console_seams.h"

namespace vornel::fakes {

// Thrown by wait() when the script has no key left and no end of input: a real key source
// would block for ever, so the test has forgotten a key.
struct ScriptExhausted : std::logic_error {
  ScriptExhausted() : std::logic_error("the key script ran out while the console waited") {}
};

class ScriptedKeys : public KeySource {
 public:
  explicit ScriptedKeys(bool terminal = true) : terminal_(terminal) {}

  // Key texts, typed in this order; each one waits in the type-ahead buffer.
  ScriptedKeys& type(std::initializer_list<Text> keys);
  // Each byte of the text as one key.
  ScriptedKeys& type_bytes(const Text& bytes);
  // The keys typed next are not waiting yet: the next wait() brings them.
  ScriptedKeys& pause();
  // After the keys (and lines) run out, the input ends.
  ScriptedKeys& end_input();
  // A line for read_line_bytes (redirected mode).
  ScriptedKeys& add_line(const Text& line);
  void set_terminal(bool terminal) { terminal_ = terminal; }

  bool is_terminal() const override { return terminal_; }
  std::optional<KeyRead> poll() override;
  KeyRead wait() override;
  void discard_typeahead() override;
  std::optional<Text> read_line_bytes() override;

  std::size_t keys_left() const { return keys_.size(); }
  int discards() const { return discards_; }
  int waits() const { return waits_; }

 private:
  bool terminal_;
  bool ended_ = false;
  struct Key {
    Text text;
    bool after_pause;
  };
  void add(const Text& key);

  bool pause_next_ = false;
  std::deque<Key> keys_;
  std::deque<Text> lines_;
  int discards_ = 0;
  int waits_ = 0;
};

}  // namespace vornel::fakes
