// The console's keys when standard input is not a terminal: one byte a key, lines up to LF,
// CR or CR LF, and the end of the input.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "services/console/console_seams.h"

namespace vornel {

class StreamKeys final : public KeySource {
 public:
  explicit StreamKeys(int fd);

  bool is_terminal() const override { return false; }
  std::optional<KeyRead> poll() override;
  KeyRead wait() override;
  // Nothing: redirected input is a script, and none of it is typed ahead by mistake.
  void discard_typeahead() override {}
  std::optional<Text> read_line_bytes() override;

 private:
  // Reads more input; waits for it only when asked. False when none is there (yet).
  bool fill(bool wait);
  // The next byte, or nothing at the end of what has been read.
  std::optional<char> next_byte();

  int fd_;
  std::string buffer_;
  std::size_t next_ = 0;
  bool ended_ = false;
  bool after_carriage_return_ = false;  // a line ended with CR: a LF right after belongs to it
};

}  // namespace vornel
