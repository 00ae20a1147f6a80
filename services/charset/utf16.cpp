// UTF-16 decoded unit by unit (a high surrogate must be followed by a low one), and UTF-8
// decoded by the program's own decoder.
#include "services/charset/utf16.h"

#include "services/charset/utf8.h"

namespace vornel {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool is_high_surrogate(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool is_low_surrogate(char32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The characters of UTF-16 units into UTF-8; an ill-formed unit is replaced, or ends the
// conversion with false when there is no replacement.
bool convert_to_utf8(std::wstring_view units, bool replace, std::string& bytes) {
  bytes.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    const auto unit = static_cast<char32_t>(units[i]);
    char32_t character = unit;
    if (unit > 0xFFFF || is_low_surrogate(unit)) {
      character = kReplacement;
    } else if (is_high_surrogate(unit)) {
      const char32_t next = i + 1 < units.size() ? static_cast<char32_t>(units[i + 1]) : 0;
      if (is_low_surrogate(next)) {
        character = 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00);
        ++i;
      } else {
        character = kReplacement;
      }
    }
    if (character == kReplacement && unit != kReplacement && !replace) return false;
    append_utf8(character, bytes);
  }
  return true;
}

}  // namespace

std::optional<std::string> utf8_of_utf16(std::wstring_view units) {
  std::string bytes;
  if (!convert_to_utf8(units, false, bytes)) return std::nullopt;
  return bytes;
}

std::string utf8_of_utf16_replacing(std::wstring_view units) {
  std::string bytes;
  convert_to_utf8(units, true, bytes);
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

std::vector<std::string> utf8_arguments(int argc, const wchar_t* const* argv) {
  std::vector<std::string> arguments;
  for (int i = 0; i < argc && argv[i] != nullptr; ++i) {
    arguments.push_back(utf8_of_utf16_replacing(argv[i]));
  }
  return arguments;
}

}  // namespace vornel
