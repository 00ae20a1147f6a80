// The line editor of read line, as a pure object: it holds the entry, the cursor position in
// it and the insert-mode flag; it is fed one key text at a time and says what became of it.
// It knows nothing of the screen: the console shows the entry and acts on the outcome.
#pragma once

#include <cstddef>
#include <string_view>

#include "services/text.h"

namespace vornel {

class LineEditor {
 public:
  static constexpr std::size_t kMaxLength = 255;
  static constexpr std::size_t kUnchanged = static_cast<std::size_t>(-1);

  enum class Outcome {
    kContinue,            // the key was taken (or ignored); go on reading
    kBeep,                // the key has no role or would overfill the entry; nothing changed
    kToggleFunctionKeys,  // show or hide the function-key line
    kDone,                // Enter: the entry is complete
    kBreak,               // a break key
  };

  struct Step {
    Outcome outcome = Outcome::kContinue;
    // The first entry position whose byte changed (bytes after it may have moved too), or
    // kUnchanged when the entry text is as it was.
    std::size_t changed_from = kUnchanged;
  };

  LineEditor() = default;
  // An entry that starts filled (cut to the length limit), the cursor at its end.
  explicit LineEditor(const Text& filled)
      : entry_(filled.substr(0, kMaxLength)), cursor_(entry_.size()) {}

  [[nodiscard]] Step feed(std::string_view key);

  const Text& entry() const { return entry_; }
  std::size_t cursor() const { return cursor_; }
  bool insert_mode() const { return insert_; }

 private:
  Step type_bytes(char byte, std::size_t count);
  Step erase(std::size_t from, std::size_t to);
  void word_left();
  void word_right();

  Text entry_;
  std::size_t cursor_ = 0;
  bool insert_ = false;
};

}  // namespace vornel
