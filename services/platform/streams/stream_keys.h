// The console's keys when standard input is not a terminal. A script answers one line at a
// time: every key wait takes a whole line (its first character is the key, an empty line is
// Enter) and read line takes a whole line as its entry. Lines end with LF, CR LF or a lone CR
// (the byte Enter gives), and a last line may have no line end. In a locale with a character
// set of its own the line is decoded by it and each character becomes its code page 437 byte.
// The line read line takes must fit the entry whole: one that is too long, holds a character
// that code page 437 lacks or bytes not valid in the locale's set is refused, never cut.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "services/charset/host_charset.h"
#include "services/console/console_seams.h"
#include "services/keys/input_device.h"

namespace vornel {

// One line of redirected input as it is kept: its first bytes, and how many more it held.
struct InputLine {
  std::string bytes;
  std::uint64_t dropped = 0;
  bool operator==(const InputLine&) const = default;
};

// Splits the bytes of redirected input into lines, however they arrive, looking at each byte
// once. Of each line only the first kKeptBytes are kept (more than any entry can use in any
// character set); the rest are counted. Pure.
class InputLines {
 public:
  static constexpr std::size_t kKeptBytes = 4096;

  // More bytes of the input.
  void add(std::string_view bytes);
  // The input has ended: a last line without a line end counts as a line.
  void end() { ended_ = true; }
  [[nodiscard]] bool ended() const { return ended_; }
  // True when take() would give a line.
  [[nodiscard]] bool has_line() const;
  // The next whole line, its line end left out; nothing while none is complete.
  [[nodiscard]] std::optional<InputLine> take();

 private:
  void keep(std::string_view part);
  void end_line();

  std::deque<InputLine> complete_;
  InputLine current_;
  bool current_begun_ = false;  // the current line has at least one byte
  bool ended_ = false;
  bool after_carriage_return_ = false;  // a line ended with CR: a LF right after belongs to it
};

// What stands in the way of taking a line whole as an entry.
enum class LineProblem { kNone, kNotInCodePage437, kNotValidInLocale };

struct DecodedLine {
  Text entry;  // the line in code page 437, without what could not be taken
  LineProblem problem = LineProblem::kNone;  // the first problem met
  char32_t missing = 0;  // with kNotInCodePage437: the character code page 437 lacks
};

// The line decoded into code page 437. In the C locale the bytes pass unchanged. Otherwise
// the line is decoded by the locale's set, letters with a combining accent composed; a
// character that code page 437 lacks (or only has as the picture of a control code), or bytes
// not valid in the set, are left out of the entry and named as the problem.
[[nodiscard]] DecodedLine decode_line(std::string_view line, const HostCharset& charset);

// The entry a key wait takes its key from: the decoded line, whatever it lacks left out.
[[nodiscard]] Text entry_of_line(std::string_view line, const HostCharset& charset);

// The key that a key wait takes from a line's entry: its first byte, Enter (13) when empty.
[[nodiscard]] Text key_of_entry(const Text& entry);

// Why a line cannot be read line's entry, naming it by its number in the input; nothing when
// it fits whole. max_length: the most bytes the entry holds.
[[nodiscard]] std::optional<std::string> refusal_of_line(std::uint64_t number,
                                                         const InputLine& line,
                                                         const DecodedLine& decoded,
                                                         std::size_t max_length);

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
  // The next line as read line's entry; nothing at the end of input. Throws LineRefused when
  // the line does not fit the entry whole (see refusal_of_line).
  std::optional<Text> read_line_bytes() override;

 private:
  // Reads more input; waits for it only when asked. False when none is there (yet).
  bool fill(bool wait);
  // The next line, waiting for it when asked; nothing at the end of the input, or (without
  // waiting) while the line is incomplete.
  std::optional<InputLine> next_line(bool wait);
  std::optional<KeyRead> key_of_next_line(bool wait);

  std::unique_ptr<InputDevice> input_;
  HostCharset charset_;
  InputLines lines_;
  std::uint64_t lines_taken_ = 0;
};

}  // namespace vornel
