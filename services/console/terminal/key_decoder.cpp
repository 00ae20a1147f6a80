// The key decoder: escape sequences by the table and by their structure, Alt as ESC and a
// key, characters of the host's set to their code page 437 bytes, single bytes by the PC's
// rules.
#include "services/console/terminal/key_decoder.h"

#include <utility>

#include "services/charset/cp437.h"
#include "services/console/key_codes.h"

namespace vornel {
namespace {

constexpr std::uint8_t kEscape = 0x1b;
// No real key sequence is longer; the bytes of a longer one are not kept.
constexpr std::size_t kLongestSequence = 32;

// The byte classes of a control sequence: parameters, then intermediates, then a final byte.
bool is_final(std::uint8_t b) {
  return b >= 0x40 && b <= 0x7e;
}
bool is_parameter(std::uint8_t b) {
  return b >= 0x30 && b <= 0x3f;
}
bool is_intermediate(std::uint8_t b) {
  return b >= 0x20 && b <= 0x2f;
}

Text single_byte_key(std::uint8_t byte) {
  if (byte == 0) return key::extended(key::kCtrl2);  // Ctrl-2 and Ctrl-@ send NUL
  if (byte == 127) return Text(1, static_cast<char>(key::kBackspace));
  return Text(1, static_cast<char>(byte));
}

// Alt with a letter, a digit, minus or equals; every other Alt key is dropped (empty).
Text alt_key(std::uint8_t byte) {
  if (byte >= '1' && byte <= '9')
    return key::extended(static_cast<std::uint8_t>(key::kAlt1 + (byte - '1')));
  if (byte == '0') return key::extended(static_cast<std::uint8_t>(key::kAlt1 + 9));
  if (byte == '-') return key::extended(key::kAltMinus);
  if (byte == '=') return key::extended(key::kAltEquals);
  std::uint8_t letter = key::alt_letter_scan_code(static_cast<char>(byte));
  return letter != 0 ? key::extended(letter) : Text{};
}

bool starts_with(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

KeyDecoder::KeyDecoder(SequenceTable sequences, const HostCharset& charset)
    : sequences_(std::move(sequences)), characters_(charset) {}

std::optional<Text> KeyDecoder::feed(std::uint8_t byte) {
  if (characters_.pending()) return feed_character(byte);
  if (pending_.empty()) return start(byte);
  return feed_escape(byte);
}

std::optional<Text> KeyDecoder::pause() {
  if (!pending()) return std::nullopt;
  Text key;  // an unfinished character is dropped
  if (!pending_.empty()) {
    auto whole = sequences_.find(pending_);
    if (whole != sequences_.end()) {
      key = whole->second;
    } else if (pending_.size() == 1) {
      key = Text(1, static_cast<char>(key::kEsc));
    } else if (pending_.size() == 2) {
      // ESC and a byte that could have begun a sequence: Alt-Shift-O comes as ESC O.
      key = alt_key(static_cast<std::uint8_t>(pending_[1]));
    }
  }
  reset();
  return key;
}

void KeyDecoder::reset() {
  pending_.clear();
  characters_.reset();
  character_after_escape_ = false;
}

std::optional<Text> KeyDecoder::start(std::uint8_t byte) {
  if (byte == kEscape) {
    pending_.assign(1, static_cast<char>(byte));
    return std::nullopt;
  }
  if (byte < 0x80) return single_byte_key(byte);
  return feed_character(byte);
}

std::optional<Text> KeyDecoder::feed_escape(std::uint8_t byte) {
  pending_.push_back(static_cast<char>(byte));
  switch (match_pending()) {
    case Match::kWhole: {
      Text key = sequences_.find(pending_)->second;
      reset();
      return key;
    }
    case Match::kPrefix:
      return std::nullopt;
    case Match::kNone:
      break;
  }
  if (pending_.size() == 2) return escape_and(byte);
  return continue_sequence(byte);
}

// ESC and one byte that begins no known sequence.
std::optional<Text> KeyDecoder::escape_and(std::uint8_t byte) {
  if (byte == '[' || byte == 'O') return std::nullopt;  // a control sequence begins
  reset();
  if (byte == kEscape) {
    // The first ESC was a key of its own; the second may begin a sequence.
    pending_.assign(1, static_cast<char>(byte));
    return Text(1, static_cast<char>(key::kEsc));
  }
  if (byte >= 0x80) {
    character_after_escape_ = true;
    return feed_character(byte);
  }
  return alt_key(byte);
}

// A control sequence that the table does not know: read to its final byte and dropped.
std::optional<Text> KeyDecoder::continue_sequence(std::uint8_t byte) {
  const bool csi = pending_[1] == '[';
  if (!csi && pending_[1] != 'O') return restart_with(byte);
  if (is_final(byte)) {
    reset();
    return Text{};
  }
  const bool goes_on = is_parameter(byte) || (csi && is_intermediate(byte));
  if (!goes_on) return restart_with(byte);  // malformed: the byte is a key of its own
  // A sequence past any real length is still read to its end, without keeping its bytes.
  if (pending_.size() > kLongestSequence) pending_.pop_back();
  return std::nullopt;
}

// A byte of a character in the host's set: the first one or one that goes on it.
std::optional<Text> KeyDecoder::feed_character(std::uint8_t byte) {
  const bool continued = characters_.pending();
  char32_t character = 0;
  switch (characters_.feed(byte, character)) {
    case HostCharacterReader::Step::kIncomplete:
      return std::nullopt;
    case HostCharacterReader::Step::kInvalid:
      // A byte that cannot go on the character begun may still begin a key of its own.
      if (continued) return restart_with(byte);
      reset();
      return Text{};
    case HostCharacterReader::Step::kCharacter:
      break;
  }
  const bool dropped = character_after_escape_;
  reset();
  if (dropped) return Text{};
  return character_key(character);
}

// A whole typed character: its code page 437 byte, or the key of a character without one.
std::optional<Text> KeyDecoder::character_key(char32_t character) const {
  if (character < 0x80) return single_byte_key(static_cast<std::uint8_t>(character));
  // The C1 control codes are no typed characters.
  if (character <= 0x9f) return Text{};
  std::optional<std::uint8_t> shown = unicode_to_cp437(character);
  if (!shown) return key::extended(key::kCharacterWithoutByte);
  return Text(1, static_cast<char>(*shown));
}

// Drops the pending bytes and takes the byte as the start of a new key.
std::optional<Text> KeyDecoder::restart_with(std::uint8_t byte) {
  reset();
  return start(byte).value_or(Text{});
}

KeyDecoder::Match KeyDecoder::match_pending() const {
  auto first = sequences_.lower_bound(pending_);
  if (first == sequences_.end() || !starts_with(first->first, pending_)) return Match::kNone;
  if (first->first != pending_) return Match::kPrefix;
  auto next = std::next(first);
  return next != sequences_.end() && starts_with(next->first, pending_) ? Match::kPrefix
                                                                        : Match::kWhole;
}

}  // namespace vornel
