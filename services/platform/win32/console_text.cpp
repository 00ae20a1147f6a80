// The conversion of UTF-8 text for the console, a file and code page 437 bytes.
#include "services/platform/win32/console_text.h"

#include <optional>

#include "services/charset/cp437.h"
#include "services/charset/utf8.h"

namespace vornel {
namespace {

constexpr char32_t kUnshown = U'?';

bool is_control_code(char32_t character) {
  return character < 32 || character == 127;
}

// The character the console shows for one of the text: a control code other than a line end
// or a tab as the glyph of its byte, everything else as itself.
char32_t shown_character(char32_t character) {
  if (character == U'\n' || character == U'\r' || character == U'\t') return character;
  if (is_control_code(character)) return cp437_to_unicode(static_cast<std::uint8_t>(character));
  return character;
}

}  // namespace

ConsoleCharacters console_characters_of(std::string_view utf8, bool at_end) {
  ConsoleCharacters read;
  read.characters.reserve(utf8.size());
  Utf8Decoder decoder;
  std::size_t begun = 0;  // where the character under way began
  for (std::size_t at = 0; at < utf8.size(); ++at) {
    if (!decoder.pending()) begun = at;
    const bool was_pending = decoder.pending();
    char32_t character = 0;
    switch (decoder.feed(static_cast<unsigned char>(utf8[at]), character)) {
      case Utf8Decoder::Step::kIncomplete:
        break;
      case Utf8Decoder::Step::kCharacter:
        read.characters.push_back(character);
        break;
      case Utf8Decoder::Step::kInvalid:
        read.characters.push_back(kUnshown);
        // A byte that cut a character short was not taken: it may begin one of its own.
        if (was_pending) --at;
        break;
    }
  }
  if (!decoder.pending()) {
    read.bytes_read = utf8.size();
  } else if (at_end) {
    read.characters.push_back(kUnshown);
    read.bytes_read = utf8.size();
  } else {
    read.bytes_read = begun;
  }
  return read;
}

std::wstring console_units_of(const std::u32string& characters) {
  std::wstring units;
  units.reserve(characters.size());
  for (char32_t character : characters) {
    const char32_t shown = shown_character(character);
    if (shown < 0x10000) {
      units.push_back(static_cast<wchar_t>(shown));
    } else {
      units.push_back(static_cast<wchar_t>(0xD800 + ((shown - 0x10000) >> 10)));
      units.push_back(static_cast<wchar_t>(0xDC00 + ((shown - 0x10000) & 0x3FF)));
    }
  }
  return units;
}

std::string file_text_of(const std::u32string& characters) {
  std::string text;
  text.reserve(characters.size());
  for (char32_t character : characters) {
    if (!append_utf8(shown_character(character), text)) text.push_back(static_cast<char>(kUnshown));
  }
  return text;
}

std::u32string with_windows_line_ends(const std::u32string& characters, char32_t previous) {
  std::u32string lines;
  lines.reserve(characters.size());
  for (char32_t character : characters) {
    if (character == U'\n' && previous != U'\r') lines.push_back(U'\r');
    lines.push_back(character);
    previous = character;
  }
  return lines;
}

std::string code_page_bytes_of(const std::u32string& characters) {
  std::string bytes;
  bytes.reserve(characters.size());
  for (char32_t character : characters) {
    if (character < 128) {
      bytes.push_back(static_cast<char>(character));
      continue;
    }
    const std::optional<std::uint8_t> byte = unicode_to_cp437(character);
    bytes.push_back(static_cast<char>(byte ? *byte : kUnshown));
  }
  return bytes;
}

}  // namespace vornel
