// Conversion between code page 437 and the locale's character set through the C library's
// multibyte functions (mbrtowc, wcrtomb), which know every set the host has a locale for; or
// UTF-8 through the program's own code.
#include "services/charset/host_charset.h"

#include <array>
#include <climits>

#include "services/charset/cp437.h"
#include "services/charset/letter_case.h"

namespace vornel {

namespace {

// wchar_t holds a whole Unicode character where the C library's multibyte functions are used.
// Windows (16-bit wchar_t) never takes that path: its sets are decoded by the program's own code.
#ifndef _WIN32
static_assert(sizeof(wchar_t) >= sizeof(char32_t));
#endif

}  // namespace

// Bytes below 128 keep their own number instead of their glyph, so 13 stays a carriage return and
// does not become the picture character the table has for it.
char32_t cp437_character(unsigned char byte) {
  return byte < 128 ? char32_t{byte} : cp437_to_unicode(byte);
}

HostCharset HostCharset::code_page_bytes() {
  return HostCharset(Kind::kBytes);
}

// In a plain ASCII locale the bytes are taken as code page 437 bytes, so those from 128 up pass
// through unchanged instead of failing to convert.
HostCharset HostCharset::of_locale_set(bool plain_ascii) {
  return HostCharset(plain_ascii ? Kind::kBytes : Kind::kLocale);
}

HostCharset HostCharset::utf8() {
  return HostCharset(Kind::kUtf8);
}

// Gives the bytes of one character, or nothing when the chosen set has none for it.
std::optional<std::string> HostCharset::encode(char32_t character) const {
  if (kind_ == Kind::kBytes) {
    if (character < 128) return std::string(1, static_cast<char>(character));
    auto byte = unicode_to_cp437(character);
    if (!byte) return std::nullopt;
    return std::string(1, static_cast<char>(*byte));
  }
  if (kind_ == Kind::kUtf8) {
    std::string bytes;
    if (!append_utf8(character, bytes)) return std::nullopt;
    return bytes;
  }
  std::array<char, MB_LEN_MAX> bytes{};
  // A fresh state for each call makes every character stand alone, whatever was encoded before it.
  std::mbstate_t state{};
  std::size_t length = std::wcrtomb(bytes.data(), static_cast<wchar_t>(character), &state);
  if (length == static_cast<std::size_t>(-1)) return std::nullopt;
  // The length is passed on explicitly, so character 0 becomes one zero byte and not an empty
  // string.
  return std::string(bytes.data(), length);
}

// The result is all or nothing: a single character that the host's set lacks gives no string at
// all, never a shortened or altered one.
std::optional<std::string> HostCharset::to_host(std::string_view cp437) const {
  if (kind_ == Kind::kBytes) return std::string(cp437);
  std::string host;
  host.reserve(cp437.size());
  for (char byte : cp437) {
    auto bytes = encode(cp437_character(static_cast<unsigned char>(byte)));
    if (!bytes) return std::nullopt;
    host += *bytes;
  }
  return host;
}

// Bytes go through a reader one at a time. In UTF-8, C3 is incomplete and A9 after it completes
// U+00E9. Composing comes last, since a base letter and its accent arrive as two separate
// characters.
std::optional<std::u32string> HostCharset::characters_of(std::string_view host) const {
  std::u32string characters;
  characters.reserve(host.size());
  HostCharacterReader reader(*this);
  for (char byte : host) {
    char32_t character = 0;
    switch (reader.feed(static_cast<unsigned char>(byte), character)) {
      case HostCharacterReader::Step::kCharacter:
        characters.push_back(character);
        break;
      case HostCharacterReader::Step::kInvalid:
        return std::nullopt;
      case HostCharacterReader::Step::kIncomplete:
        break;
    }
  }
  // Text that ends in the middle of a character is refused just like an invalid byte; otherwise
  // its last character would vanish unnoticed.
  if (reader.pending()) return std::nullopt;
  return compose_letters(characters);
}

std::optional<Text> HostCharset::to_cp437(std::string_view host) const {
  if (kind_ == Kind::kBytes) return Text(host);
  auto characters = characters_of(host);
  if (!characters) return std::nullopt;
  Text text;
  text.reserve(characters->size());
  for (char32_t c : *characters) {
    if (c < 128) {
      text.push_back(static_cast<char>(c));
      continue;
    }
    auto byte = unicode_to_cp437(c);
    // A character from 128 up must also land on a byte from 128 up. U+2302 is the glyph of byte
    // 127, and letting it through would turn it into a control character that converts back as
    // 127.
    if (!byte || *byte < 128) return std::nullopt;
    text.push_back(static_cast<char>(*byte));
  }
  return text;
}

// The character is set only when the step is kCharacter; callers must not use it after the other
// two steps.
HostCharacterReader::Step HostCharacterReader::feed(unsigned char byte, char32_t& character) {
  if (kind_ == HostCharset::Kind::kBytes) {
    character = cp437_character(byte);
    return Step::kCharacter;
  }
  if (kind_ == HostCharset::Kind::kUtf8) {
    Utf8Decoder::Step step = utf8_.feed(byte, character);
    pending_ = utf8_.pending();
    if (step == Utf8Decoder::Step::kIncomplete) return Step::kIncomplete;
    return step == Utf8Decoder::Step::kCharacter ? Step::kCharacter : Step::kInvalid;
  }
  char c = static_cast<char>(byte);
  wchar_t wide = 0;
  // One byte is handed over at a time, and state_ carries the started character from call to call.
  // The result -2 means that the byte was taken but more must follow.
  std::size_t result = std::mbrtowc(&wide, &c, 1, &state_);
  if (result == static_cast<std::size_t>(-2)) {
    pending_ = true;
    return Step::kIncomplete;
  }
  pending_ = false;
  if (result == static_cast<std::size_t>(-1)) {
    // After an error the C library leaves the conversion state unspecified, so it is cleared here
    // and the next byte starts a new character.
    state_ = std::mbstate_t{};
    return Step::kInvalid;
  }
  character = static_cast<char32_t>(wide);
  return Step::kCharacter;
}

// Drops a half-read character in both decoders, so that the next byte fed is taken as the start of
// a new one.
void HostCharacterReader::reset() {
  pending_ = false;
  state_ = std::mbstate_t{};
  utf8_.reset();
}

}  // namespace vornel
