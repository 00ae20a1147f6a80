// The console's keys when standard input is not a terminal. A script answers one line at a
// time: every key wait takes a whole line (its first character is the key, an empty line is
// Enter) and read line takes a whole line as its entry. Lines end with LF, CR or CR LF, and a
// last line may have no line end. In a locale with a character set of its own the line is
// decoded by it and each character becomes its code page 437 byte.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "services/charset/host_charset.h"
#include "services/console/console_seams.h"
#include "services/keys/input_device.h"

namespace vornel {

// Splits the bytes of redirected input into lines, however they arrive. Pure.
class InputLines {
 public:
  // More bytes of the input.
  void add(std::string_view bytes);
  // The input has ended: a last line without a line end counts as a line.
  void end() { ended_ = true; }
  [[nodiscard]] bool ended() const { return ended_; }
  // True when take() would give a line.
  [[nodiscard]] bool has_line() const;
  // The next whole line, its line end left out; nothing while none is complete.
  [[nodiscard]] std::optional<std::string> take();

 private:
  std::string buffer_;
  std::size_t next_ = 0;
  bool ended_ = false;
  bool after_carriage_return_ = false;  // a line ended with CR: a LF right after belongs to it
};

// The entry that read line takes from one line of input, as code page 437 text. In the C
// locale the bytes pass unchanged. Otherwise the line is decoded by the locale's set: letters
// with a combining accent are composed, and a character that code page 437 lacks, or a byte
// that is not valid in the set, is left out of the entry, as read line ignores a key that
// gives no character.
[[nodiscard]] Text entry_of_line(std::string_view line, const HostCharset& charset);

// The key that a key wait takes from a line's entry: its first byte, Enter (13) when empty.
[[nodiscard]] Text key_of_entry(const Text& entry);

class StreamKeys final : public KeySource {
 public:
  StreamKeys(std::unique_ptr<InputDevice> input, const HostCharset& charset);

  bool is_terminal() const override { return false; }
  // The key of a line that is already there whole; nothing while the line is incomplete.
  std::optional<KeyRead> poll() override;
  // Waits for a whole line and gives its key.
  KeyRead wait() override;
  // Nothing: redirected input is a script, and none of it is typed ahead by mistake.
  void discard_typeahead() override {}
  // The next line as read line's entry (see entry_of_line); nothing at the end of input.
  std::optional<Text> read_line_bytes() override;

 private:
  // Reads more input; waits for it only when asked. False when none is there (yet).
  bool fill(bool wait);
  // The next line as an entry, waiting for it when asked; nothing at the end of the input,
  // or (without waiting) while the line is incomplete.
  std::optional<Text> next_entry(bool wait);

  std::unique_ptr<InputDevice> input_;
  HostCharset charset_;
  InputLines lines_;
};

}  // namespace vornel
