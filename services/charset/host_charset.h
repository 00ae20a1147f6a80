// The host's character set: file names, redirected streams and terminal input are in the
// locale's character set (UTF-8 nearly everywhere), while the program's texts are code page
// 437. A HostCharset converts between the two. In the C locale (plain ASCII) bytes pass
// unchanged and count as code page 437, so nothing is lost where the host names no set. A host
// whose names are UTF-8 whatever the locale says (names kept from UTF-16) uses the program's
// own UTF-8 code instead of the C library's.
#pragma once

#include <cwchar>
#include <optional>
#include <string>
#include <string_view>

#include "services/charset/utf8.h"
#include "services/text.h"

namespace vornel {

class HostCharset {
 public:
  // The character set of the current LC_CTYPE locale (set with setlocale beforehand). Defined
  // by the platform, which knows how to ask for the locale's set (services/platform/).
  [[nodiscard]] static HostCharset from_locale();
  // Bytes pass unchanged, read as code page 437.
  [[nodiscard]] static HostCharset code_page_bytes();
  // The locale's set through the C library's multibyte functions; one that is plain ASCII (the
  // C locale) passes bytes unchanged as code page 437.
  [[nodiscard]] static HostCharset of_locale_set(bool plain_ascii);
  // UTF-8, decoded and encoded by the program's own code: the locale is not asked.
  [[nodiscard]] static HostCharset utf8();

  [[nodiscard]] bool passes_bytes() const { return kind_ == Kind::kBytes; }

  // The host's bytes for one character, or nullopt when the host's set lacks it.
  [[nodiscard]] std::optional<std::string> encode(char32_t character) const;
  // The host's bytes for a code page 437 text, or nullopt when the host's set lacks one of its
  // characters. Bytes below 32 and 127 stay as they are: they are control codes, not glyphs.
  [[nodiscard]] std::optional<std::string> to_host(std::string_view cp437) const;
  // The characters of host bytes, letters written with combining accents composed; nullopt
  // when the bytes are not valid in the host's set.
  [[nodiscard]] std::optional<std::u32string> characters_of(std::string_view host) const;
  // The code page 437 text of host bytes; nullopt when they are not valid in the host's set
  // or hold a character that code page 437 lacks.
  [[nodiscard]] std::optional<Text> to_cp437(std::string_view host) const;

 private:
  friend class HostCharacterReader;
  enum class Kind { kBytes, kLocale, kUtf8 };
  explicit HostCharset(Kind kind) : kind_(kind) {}
  Kind kind_;
};

// The unicode character of a code page 437 byte as text: the glyph for bytes 128 to 255, the
// character itself below 128 (control codes included).
[[nodiscard]] char32_t cp437_character(unsigned char byte);

// Decodes host bytes one at a time, for input that arrives byte by byte.
class HostCharacterReader {
 public:
  enum class Step { kIncomplete, kCharacter, kInvalid };

  explicit HostCharacterReader(const HostCharset& charset) : kind_(charset.kind_) {}

  // Takes the next byte; on kCharacter the character is in `character`. After kInvalid the
  // reader starts afresh; when the byte cut short a character begun before it (pending() was
  // true), the byte itself was not taken and may begin a character of its own: feed it again.
  Step feed(unsigned char byte, char32_t& character);
  void reset();
  // True while a character has begun and is not complete.
  [[nodiscard]] bool pending() const { return pending_; }

 private:
  HostCharset::Kind kind_;
  bool pending_ = false;
  std::mbstate_t state_{};
  Utf8Decoder utf8_;
};

}  // namespace vornel
