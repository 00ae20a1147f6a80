// The scripted key source.
#include "tests/support/scripted_keys.h"

#include <algorithm>

namespace vornel::fakes {

// Queues keys, each marked if it follows a pause, and plays them back through poll() and wait(). A
// marked key at the front hides itself and the keys behind it from poll() until wait() clears the
// mark. Lines sit in a queue of their own.
void ScriptedKeys::add(const Text& key) {
  keys_.push_back({key, pause_next_});
  pause_next_ = false;
}

ScriptedKeys& ScriptedKeys::type(std::initializer_list<Text> keys) {
  for (const Text& key : keys) add(key);
  return *this;
}

ScriptedKeys& ScriptedKeys::type_bytes(const Text& bytes) {
  for (char byte : bytes) add(Text(1, byte));
  return *this;
}

ScriptedKeys& ScriptedKeys::pause() {
  pause_next_ = true;
  return *this;
}

ScriptedKeys& ScriptedKeys::end_input() {
  ended_ = true;
  return *this;
}

ScriptedKeys& ScriptedKeys::add_line(const Text& line) {
  lines_.push_back(line);
  return *this;
}

std::optional<KeyRead> ScriptedKeys::poll() {
  if (keys_.empty()) {
    // The end of input is reported again on each later poll, since nothing resets it.
    if (ended_) return KeyRead{true, {}};
    return std::nullopt;
  }
  if (keys_.front().after_pause) return std::nullopt;
  KeyRead read{false, keys_.front().text};
  keys_.pop_front();
  return read;
}

KeyRead ScriptedKeys::wait() {
  ++waits_;
  // Clearing the front mark alone also frees the unmarked keys behind it, up to the next pause.
  if (!keys_.empty()) keys_.front().after_pause = false;
  if (std::optional<KeyRead> read = poll()) return *read;
  throw ScriptExhausted{};
}

// Only the keys already typed are dropped; those after the next pause come later.
void ScriptedKeys::discard_typeahead() {
  ++discards_;
  auto waiting =
      std::find_if(keys_.begin(), keys_.end(), [](const Key& k) { return k.after_pause; });
  // With no marked key, waiting is end() and the whole queue goes.
  keys_.erase(keys_.begin(), waiting);
}

std::optional<Text> ScriptedKeys::read_line_bytes() {
  if (lines_.empty()) return std::nullopt;
  Text line = lines_.front();
  lines_.pop_front();
  return line;
}

}  // namespace vornel::fakes
