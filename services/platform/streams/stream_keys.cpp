// Reading a redirected standard input in blocks and taking it a line at a time, decoded from
// the locale's character set.
#include "services/platform/streams/stream_keys.h"

#include <cerrno>

#include "services/charset/composed_letters.h"
#include "services/charset/cp437.h"
#include "services/model/key_codes.h"
#include "services/runtime/interrupts.h"

namespace vornel {
namespace {

constexpr std::size_t kReadSize = 4096;

}  // namespace

void InputLines::add(std::string_view bytes) {
  buffer_.erase(0, next_);
  next_ = 0;
  buffer_.append(bytes);
}

bool InputLines::has_line() const {
  std::size_t from = next_;
  if (after_carriage_return_ && from < buffer_.size() && buffer_[from] == '\n') ++from;
  if (buffer_.find_first_of("\r\n", from) != std::string::npos) return true;
  return ended_ && from < buffer_.size();
}

std::optional<std::string> InputLines::take() {
  if (after_carriage_return_ && next_ < buffer_.size()) {
    if (buffer_[next_] == '\n') ++next_;
    after_carriage_return_ = false;
  }
  std::size_t stop = buffer_.find_first_of("\r\n", next_);
  if (stop == std::string::npos) {
    if (!ended_ || next_ == buffer_.size()) return std::nullopt;
    stop = buffer_.size();
  }
  std::string line = buffer_.substr(next_, stop - next_);
  next_ = stop;
  if (stop < buffer_.size()) {
    after_carriage_return_ = buffer_[stop] == '\r';
    ++next_;
  }
  return line;
}

Text entry_of_line(std::string_view line, const HostCharset& charset) {
  if (charset.passes_bytes()) return Text(line);
  HostCharacterReader reader(charset);
  std::u32string characters;
  for (char byte : line) {
    char32_t character = 0;
    bool was_pending = reader.pending();
    HostCharacterReader::Step step = reader.feed(static_cast<unsigned char>(byte), character);
    // A byte that cuts a character short may begin a character of its own.
    if (step == HostCharacterReader::Step::kInvalid && was_pending) {
      step = reader.feed(static_cast<unsigned char>(byte), character);
    }
    if (step == HostCharacterReader::Step::kCharacter) characters.push_back(character);
  }
  // A character left incomplete at the line end is dropped like any invalid byte.
  Text entry;
  for (char32_t character : compose_letters(characters)) {
    if (character < 128) {
      entry.push_back(static_cast<char>(character));
      continue;
    }
    std::optional<std::uint8_t> byte = unicode_to_cp437(character);
    if (byte && *byte >= 128) entry.push_back(static_cast<char>(*byte));
  }
  return entry;
}

Text key_of_entry(const Text& entry) {
  if (entry.empty()) return Text(1, static_cast<char>(key::kEnter));
  return entry.substr(0, 1);
}

StreamKeys::StreamKeys(std::unique_ptr<InputDevice> input, const HostCharset& charset)
    : input_(std::move(input)), charset_(charset) {}

std::optional<KeyRead> StreamKeys::poll() {
  throw_if_interrupted();
  if (!lines_.has_line() && !lines_.ended()) {
    while (fill(false) && !lines_.has_line()) {
    }
  }
  if (!lines_.has_line() && !lines_.ended()) return std::nullopt;
  std::optional<Text> entry = next_entry(false);
  if (!entry) return KeyRead{.end_of_input = true, .key = {}};
  return KeyRead{.end_of_input = false, .key = key_of_entry(*entry)};
}

KeyRead StreamKeys::wait() {
  std::optional<Text> entry = next_entry(true);
  if (!entry) return KeyRead{.end_of_input = true, .key = {}};
  return KeyRead{.end_of_input = false, .key = key_of_entry(*entry)};
}

std::optional<Text> StreamKeys::read_line_bytes() {
  return next_entry(true);
}

std::optional<Text> StreamKeys::next_entry(bool wait) {
  while (wait && !lines_.has_line() && !lines_.ended()) fill(true);
  std::optional<std::string> line = lines_.take();
  if (!line) return std::nullopt;
  return entry_of_line(*line, charset_);
}

bool StreamKeys::fill(bool wait) {
  InputReady ready = input_->wait(wait ? -1 : 0);
  if (!wait && !ready.input && !ready.hangup) return false;
  char block[kReadSize];
  for (;;) {
    std::int64_t got = input_->read(block, sizeof block);
    if (got > 0) {
      lines_.add(std::string_view(block, static_cast<std::size_t>(got)));
      return true;
    }
    if (got == -EINTR) {
      throw_if_interrupted();
      continue;
    }
    if (got == -EAGAIN) return false;
    // The end of the input, or input that can no longer be read: either way no more lines.
    lines_.end();
    return false;
  }
}

}  // namespace vornel
