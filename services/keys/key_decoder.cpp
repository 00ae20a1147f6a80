// The key decoder: escape sequences by the table and by their structure, Alt as ESC and a
// key, characters of the host's set to their code page 437 bytes, single bytes by the PC's
// rules.
#include "services/keys/key_decoder.h"

#include <utility>

#include "services/charset/cp437.h"
#include "services/model/key_codes.h"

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
  if (!pending_.empty() && sequences_.contains(pending_)) return whole_sequence();
  Text key;  // an unfinished character is dropped
  if (pending_.size() == 1) {
    key = Text(1, static_cast<char>(key::kEsc));
  } else if (pending_.size() == 2) {
    // ESC and a byte that could have begun a sequence: Alt-Shift-O comes as ESC O.
    key = alt_key(static_cast<std::uint8_t>(pending_[1]));
  }
  const bool two = escape_before_ && !pending_.empty();
  clear_pending();
  // ESC ESC is two Esc keys; ESC ESC O is Esc and then Alt-Shift-O.
  if (two) return first_of_two(Text(1, static_cast<char>(key::kEsc)), key);
  return key;
}

std::optional<Text> KeyDecoder::take_second() {
  return std::exchange(second_, std::nullopt);
}

void KeyDecoder::reset() {
  clear_pending();
  second_.reset();
}

void KeyDecoder::clear_pending() {
  pending_.clear();
  characters_.reset();
  character_after_escape_ = false;
  escape_before_ = false;
}

// The pending bytes are a whole sequence of the table: its key, or Alt with it after an ESC.
std::optional<Text> KeyDecoder::whole_sequence() {
  Text key = sequences_.find(pending_)->second;
  const bool alt = escape_before_;
  clear_pending();
  return alt ? alt_with(key) : key;
}

Text KeyDecoder::first_of_two(Text first, std::optional<Text> second) {
  second_ = std::move(second);
  return first;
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
    case Match::kWhole:
      return whole_sequence();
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
  const Text esc(1, static_cast<char>(key::kEsc));
  if (byte == kEscape) {
    // The second ESC may begin a sequence that the first makes an Alt key. Of three, the
    // first is a key of its own.
    const bool third = escape_before_;
    pending_.assign(1, static_cast<char>(byte));
    escape_before_ = true;
    if (third) return esc;
    return std::nullopt;
  }
  const bool esc_first = escape_before_;
  clear_pending();
  std::optional<Text> key;
  if (byte >= 0x80) {
    character_after_escape_ = true;
    key = feed_character(byte);
  } else {
    key = alt_key(byte);
  }
  // ESC ESC x: Esc, and then ESC x as Alt-x.
  if (esc_first) return first_of_two(esc, key);
  return key;
}

// A control sequence that the table does not know: read to its final byte and dropped.
std::optional<Text> KeyDecoder::continue_sequence(std::uint8_t byte) {
  const bool csi = pending_[1] == '[';
  if (!csi && pending_[1] != 'O') return restart_with(byte);
  if (is_final(byte)) {
    clear_pending();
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
      clear_pending();
      return Text{};
    case HostCharacterReader::Step::kCharacter:
      break;
  }
  const bool dropped = character_after_escape_;
  clear_pending();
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
  clear_pending();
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
