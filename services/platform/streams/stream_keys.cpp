// Reading a redirected standard input in blocks and taking it a line at a time, decoded from
// the locale's character set.
#include "services/platform/streams/stream_keys.h"

#include <cerrno>
#include <cstdio>

#include "services/charset/cp437.h"
#include "services/charset/letter_case.h"
#include "services/model/key_codes.h"
#include "services/model/line_editor.h"
#include "services/runtime/interrupts.h"
#include "services/runtime/run_error.h"

namespace vornel {
namespace {

// Blocks read from the input device by fill go into lines_, which splits them into a queue of
// whole lines, and next_line takes one from the queue and counts it. decode_line then turns its
// bytes into code page 437. A key wait uses only the first byte of the result and ignores decoding
// problems, while read_line_bytes refuses a line that has one. Both draw on the same queue and
// counter, so the line number in a refusal also counts lines that were used up as keys.
constexpr std::size_t kReadSize = 4096;

std::string character_name(char32_t character) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(character));
  return name;
}

}  // namespace

// A block may end between CR and LF, so the flag carries that state to the next call: "a\r"
// completes the line "a", and a following "\nb" skips the LF and begins "b" instead of adding an
// empty line. An empty block leaves the flag as it was.
void InputLines::add(std::string_view bytes) {
  std::size_t from = 0;
  if (after_carriage_return_ && !bytes.empty()) {
    if (bytes.front() == '\n') from = 1;
    after_carriage_return_ = false;
  }
  while (from < bytes.size()) {
    std::size_t stop = bytes.find_first_of("\r\n", from);
    if (stop == std::string_view::npos) {
      keep(bytes.substr(from));
      return;
    }
    keep(bytes.substr(from, stop - from));
    end_line();
    from = stop + 1;
    if (bytes[stop] == '\r') {
      if (from == bytes.size()) {
        after_carriage_return_ = true;
      } else if (bytes[from] == '\n') {
        ++from;
      }
    }
  }
}

// The part of a line up to what is kept goes into it; the rest is only counted.
void InputLines::keep(std::string_view part) {
  if (part.empty()) return;
  current_begun_ = true;
  // The kept bytes never exceed kKeptBytes, so this cannot wrap below zero. With 4000 bytes held
  // and a part of 200, room is 96: 96 bytes are kept and 104 counted as dropped.
  const std::size_t room = kKeptBytes - current_.bytes.size();
  const std::size_t kept = part.size() < room ? part.size() : room;
  current_.bytes.append(part.substr(0, kept));
  current_.dropped += part.size() - kept;
}

void InputLines::end_line() {
  complete_.push_back(std::move(current_));
  // Moving from a line does not clear its dropped count, so without a fresh one the next line
  // would inherit it.
  current_ = InputLine{};
  current_begun_ = false;
}

bool InputLines::has_line() const {
  // An unfinished line counts only once the input has ended and it holds a byte, so input that
  // ends right after a line end gives no extra empty line.
  return !complete_.empty() || (ended_ && current_begun_);
}

std::optional<InputLine> InputLines::take() {
  if (complete_.empty()) {
    if (!ended_ || !current_begun_) return std::nullopt;
    // This also clears current_begun_, so the last line is given only once.
    end_line();
  }
  InputLine line = std::move(complete_.front());
  complete_.pop_front();
  return line;
}

DecodedLine decode_line(std::string_view line, const HostCharset& charset) {
  DecodedLine decoded;
  if (charset.passes_bytes()) {
    decoded.entry = Text(line);
    return decoded;
  }
  auto note = [&decoded](LineProblem problem, char32_t missing) {
    if (decoded.problem != LineProblem::kNone) return;
    decoded.problem = problem;
    decoded.missing = missing;
  };
  HostCharacterReader reader(charset);
  std::u32string characters;
  for (char byte : line) {
    char32_t character = 0;
    // Noted before feed changes it: only a byte that broke off an earlier sequence is fed again,
    // not one that is invalid on its own.
    bool was_pending = reader.pending();
    HostCharacterReader::Step step = reader.feed(static_cast<unsigned char>(byte), character);
    if (step == HostCharacterReader::Step::kInvalid) note(LineProblem::kNotValidInLocale, 0);
    // A byte that cuts a character short may begin a character of its own.
    if (step == HostCharacterReader::Step::kInvalid && was_pending) {
      step = reader.feed(static_cast<unsigned char>(byte), character);
      if (step == HostCharacterReader::Step::kInvalid) note(LineProblem::kNotValidInLocale, 0);
    }
    if (step == HostCharacterReader::Step::kCharacter) characters.push_back(character);
  }
  // A character left incomplete at the line end is dropped like any invalid byte.
  if (reader.pending()) note(LineProblem::kNotValidInLocale, 0);
  // Composing comes before the mapping, because a combining accent alone has no byte: "e" followed
  // by U+0301 becomes one character, byte 130.
  for (char32_t character : compose_letters(characters)) {
    if (character < 128) {
      decoded.entry.push_back(static_cast<char>(character));
      continue;
    }
    std::optional<std::uint8_t> byte = unicode_to_cp437(character);
    // A result below 128 here would put a control code into the entry in place of its picture.
    if (byte && *byte >= 128) {
      decoded.entry.push_back(static_cast<char>(*byte));
    } else {
      note(LineProblem::kNotInCodePage437, character);
    }
  }
  return decoded;
}

Text entry_of_line(std::string_view line, const HostCharset& charset) {
  return decode_line(line, charset).entry;
}

// A line whose characters were all left out in decoding has an empty entry too, and so also counts
// as Enter.
Text key_of_entry(const Text& entry) {
  if (entry.empty()) return Text(1, static_cast<char>(key::kEnter));
  return entry.substr(0, 1);
}

std::optional<std::string> refusal_of_line(std::uint64_t number, const InputLine& line,
                                           const DecodedLine& decoded, std::size_t max_length) {
  const std::string which = "line " + std::to_string(number) + " of the input ";
  const std::string too_long =
      which + "is longer than the " + std::to_string(max_length) + " characters the entry holds";
  // Tested before the decoding problem, since cutting at kKeptBytes can split a character and make
  // a line that is merely too long look invalid.
  if (line.dropped > 0) return too_long;
  switch (decoded.problem) {
    case LineProblem::kNotValidInLocale:
      return which + "holds bytes that are not valid in the locale's character set";
    case LineProblem::kNotInCodePage437:
      return which + "holds a character that code page 437 lacks (" +
             character_name(decoded.missing) + ")";
    case LineProblem::kNone:
      break;
  }
  // Measured after decoding, so a letter that takes two bytes in UTF-8 counts once; exactly
  // max_length still fits.
  if (decoded.entry.size() > max_length) return too_long;
  return std::nullopt;
}

StreamKeys::StreamKeys(std::unique_ptr<InputDevice> input, const HostCharset& charset)
    : input_(std::move(input)), charset_(charset) {}

std::optional<KeyRead> StreamKeys::poll() {
  throw_if_interrupted();
  if (!lines_.has_line() && !lines_.ended()) {
    // A block may hold no line end, so reading goes on until a line is whole or nothing more is
    // there.
    while (fill(false) && !lines_.has_line()) {
    }
  }
  if (!lines_.has_line() && !lines_.ended()) return std::nullopt;
  return key_of_next_line(false);
}

KeyRead StreamKeys::wait() {
  return *key_of_next_line(true);
}

// Without waiting, the caller must first check that a line is there or the input has ended: a line
// still incomplete would otherwise be reported as the end of input.
std::optional<KeyRead> StreamKeys::key_of_next_line(bool wait) {
  std::optional<InputLine> line = next_line(wait);
  if (!line) return KeyRead{.end_of_input = true, .key = {}};
  return KeyRead{.end_of_input = false, .key = key_of_entry(entry_of_line(line->bytes, charset_))};
}

std::optional<Text> StreamKeys::read_line_bytes() {
  std::optional<InputLine> line = next_line(true);
  if (!line) return std::nullopt;
  DecodedLine decoded = decode_line(line->bytes, charset_);
  // The line has already been taken and counted, so the first line is number 1, and a call after a
  // refusal goes on with the following line.
  if (std::optional<std::string> refusal =
          refusal_of_line(lines_taken_, *line, decoded, LineEditor::kMaxLength)) {
    throw LineRefused{std::move(*refusal)};
  }
  return std::move(decoded.entry);
}

std::optional<InputLine> StreamKeys::next_line(bool wait) {
  while (wait && !lines_.has_line() && !lines_.ended()) fill(true);
  std::optional<InputLine> line = lines_.take();
  if (line) ++lines_taken_;
  return line;
}

bool StreamKeys::fill(bool wait) {
  InputReady ready = input_->wait(wait ? -1 : 0);
  // A hang-up still goes on to read, which delivers any bytes left and then finds the end.
  if (!wait && !ready.input && !ready.hangup) return false;
  char block[kReadSize];
  for (;;) {
    std::int64_t got = input_->read(block, sizeof block);
    if (got > 0) {
      lines_.add(std::string_view(block, static_cast<std::size_t>(got)));
      return true;
    }
    if (got == -EINTR) {
      // Throws when an interrupt is pending; after any other signal the read is simply tried
      // again.
      throw_if_interrupted();
      continue;
    }
    // Nothing to read yet is not the end: poll gives up for now, while a waiting next_line calls
    // fill again.
    if (got == -EAGAIN) return false;
    // The end of the input, or input that can no longer be read: either way no more lines.
    lines_.end();
    return false;
  }
}

}  // namespace vornel
