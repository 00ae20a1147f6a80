// The scripted key source.
#include "tests/console/fakes/scripted_keys.h"

namespace vornel::fakes {

// Plays a prepared script: the type calls queue keys, which poll and wait hand out from the front,
// while whole lines have a queue of their own. The builder calls return the object, so a script is
// written as one chain. The end of input is reported only once the queued keys are used up.
ScriptedKeys& ScriptedKeys::type(std::initializer_list<Text> keys) {
  keys_.insert(keys_.end(), keys.begin(), keys.end());
  return *this;
}

ScriptedKeys& ScriptedKeys::type_bytes(const Text& bytes) {
  for (char byte : bytes) keys_.push_back(Text(1, byte));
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
    if (ended_) return KeyRead{true, {}};
    return std::nullopt;
  }
  KeyRead read{false, keys_.front()};
  keys_.pop_front();
  return read;
}

KeyRead ScriptedKeys::wait() {
  ++waits_;
  // Nothing can arrive later, so an empty script without an end throws instead of blocking the
  // test.
  if (std::optional<KeyRead> read = poll()) return *read;
  throw ScriptExhausted{};
}

void ScriptedKeys::discard_typeahead() {
  ++discards_;
  keys_.clear();
}

std::optional<Text> ScriptedKeys::read_line_bytes() {
  if (lines_.empty()) return std::nullopt;
  Text line = lines_.front();
  lines_.pop_front();
  return line;
}

}  // namespace vornel::fakes
