// UTF-16 decoded unit by unit (a high surrogate must be followed by a low one), and UTF-8
// decoded by the program's own decoder.
#include "services/charset/utf16.h"

#include "services/charset/utf8.h"

namespace vornel {

namespace {

bool is_high_surrogate(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool is_low_surrogate(char32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The characters of UTF-16 units into UTF-8; false at the first unpaired surrogate (or a unit
// out of range).
bool convert_to_utf8(std::wstring_view units, std::string& bytes) {
  bytes.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    const auto unit = static_cast<char32_t>(units[i]);
    char32_t character = unit;
    if (unit > 0xFFFF || is_low_surrogate(unit)) return false;
    if (is_high_surrogate(unit)) {
      const char32_t next = i + 1 < units.size() ? static_cast<char32_t>(units[i + 1]) : 0;
      if (!is_low_surrogate(next)) return false;
      character = 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00);
      ++i;
    }
    append_utf8(character, bytes);
  }
  return true;
}

}  // namespace

std::optional<std::string> utf8_of_utf16(std::wstring_view units) {
  std::string bytes;
  if (!convert_to_utf8(units, bytes)) return std::nullopt;
  return bytes;
}

std::optional<std::wstring> utf16_of_utf8(std::string_view bytes) {
  std::wstring units;
  units.reserve(bytes.size());
  Utf8Decoder decoder;
  for (char byte : bytes) {
    char32_t character = 0;
    switch (decoder.feed(static_cast<unsigned char>(byte), character)) {
      case Utf8Decoder::Step::kIncomplete:
        continue;
      case Utf8Decoder::Step::kInvalid:
        return std::nullopt;
      case Utf8Decoder::Step::kCharacter:
        break;
    }
    if (character < 0x10000) {
      units.push_back(static_cast<wchar_t>(character));
    } else {
      character -= 0x10000;
      units.push_back(static_cast<wchar_t>(0xD800 + (character >> 10)));
      units.push_back(static_cast<wchar_t>(0xDC00 + (character & 0x3FF)));
    }
  }
  if (decoder.pending()) return std::nullopt;
  return units;
}

}  // namespace vornel
