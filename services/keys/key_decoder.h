// The key decoder: turns the bytes a terminal sends, one at a time, into the console's key
// texts (one byte; NUL and a PC scan code; or empty for a key that is dropped). Typed characters
// are read in the host's character set (the locale's) and become their code page 437 bytes.
// ESC before a whole key sequence is Alt with that key, as terminals that send Alt as an ESC
// prefix do. Pure: no terminal and no clock; the reader tells it when no further byte came
// within the escape delay.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "services/charset/host_charset.h"
#include "services/keys/key_table.h"
#include "services/text.h"

namespace vornel {

class KeyDecoder {
 public:
  // Characters are read in the given character set; by default as code page 437 bytes.
  explicit KeyDecoder(SequenceTable sequences,
                      const HostCharset& charset = HostCharset::code_page_bytes());

  // One byte from the terminal. A key text when the byte completes a key (empty: a key that is
  // dropped); nothing while the key is still incomplete.
  [[nodiscard]] std::optional<Text> feed(std::uint8_t byte);
  // No further byte came within the escape delay: ends what is pending (a lone ESC is Esc).
  [[nodiscard]] std::optional<Text> pause();
  // A second key that the last feed() or pause() completed besides the one it gave: ESC ESC
  // and a byte that begins no sequence are Esc and the key of ESC and that byte. Nothing when
  // there is none; take it before the next byte.
  [[nodiscard]] std::optional<Text> take_second();
  // True while bytes wait for more; the reader then waits at most the escape delay.
  [[nodiscard]] bool pending() const { return !pending_.empty() || characters_.pending(); }
  // Forgets what is pending.
  void reset();

 private:
  std::optional<Text> start(std::uint8_t byte);
  std::optional<Text> feed_escape(std::uint8_t byte);
  std::optional<Text> feed_character(std::uint8_t byte);
  std::optional<Text> character_key(char32_t character) const;
  std::optional<Text> escape_and(std::uint8_t byte);
  std::optional<Text> continue_sequence(std::uint8_t byte);
  std::optional<Text> restart_with(std::uint8_t byte);
  std::optional<Text> whole_sequence();
  // The first of two keys; the second waits for take_second().
  Text first_of_two(Text first, std::optional<Text> second);
  void clear_pending();

  enum class Match { kNone, kPrefix, kWhole };
  // Whether the pending bytes begin a longer known sequence, are one, or neither.
  [[nodiscard]] Match match_pending() const;

  SequenceTable sequences_;
  std::string pending_;  // an unfinished escape sequence
  HostCharacterReader characters_;
  bool character_after_escape_ = false;  // Alt with a non-ASCII character: read whole, dropped
  bool escape_before_ = false;  // an ESC came before the pending one: Alt, or an Esc of its own
  std::optional<Text> second_;
};

}  // namespace vornel
