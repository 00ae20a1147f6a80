// Rows of glyphs, trimmed, in UTF-8, ASCII or the locale's 8-bit character set.
#include "services/platform/curses/screen_as_text.h"

#include <climits>
#include <cwchar>
#include <vector>

#include "services/charset/cp437.h"
#include "services/platform/curses/curses_glyphs.h"

namespace vornel {
namespace {

bool shows_blank(std::uint8_t byte) {
  return byte == 0 || byte == ' ';
}

std::string row_text(const ScreenModel& screen, int row, TextEncoding encoding) {
  // Columns count from 1, so end is the last column that is not blank, and 0 for a blank row,
  // which gives an empty string.
  int end = ScreenModel::kColumns;
  while (end > 0 && shows_blank(screen.byte_at(row, end))) --end;
  std::string text;
  for (int column = 1; column <= end; ++column) {
    std::uint8_t byte = screen.byte_at(row, column);
    if (encoding == TextEncoding::kUtf8) {
      // A zero byte inside the row becomes a space, which keeps the later columns in place.
      append_utf8(text, byte == 0 ? U' ' : cp437_to_unicode(byte));
    } else if (encoding == TextEncoding::kLocale && byte >= 0x80 && locale_glyph(byte) != 0) {
      char encoded[MB_LEN_MAX];
      std::mbstate_t state{};
      // Cannot fail here: locale_glyph returns a character only after converting it the same way.
      const std::size_t length = std::wcrtomb(encoded, locale_glyph(byte), &state);
      text.append(encoded, length);
    } else {
      text.push_back(fallback_glyph(byte).ascii);
    }
  }
  return text;
}

}  // namespace

std::string screen_as_text(const ScreenModel& screen, TextEncoding encoding) {
  std::vector<std::string> rows;
  for (int row = 1; row <= ScreenModel::kRows; ++row)
    rows.push_back(row_text(screen, row, encoding));
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  std::string text;
  // One line feed per row kept, blank ones in between included; leave_last_screen counts them to
  // place the cursor.
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

void append_utf8(std::string& text, char32_t c) {
  auto put = [&](char32_t bits) { text.push_back(static_cast<char>(bits)); };
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xc0 | (c >> 6));
    put(0x80 | (c & 0x3f));
  } else if (c < 0x10000) {
    // For example U+2500 gives e2 94 80.
    put(0xe0 | (c >> 12));
    put(0x80 | ((c >> 6) & 0x3f));
    put(0x80 | (c & 0x3f));
  } else {
    put(0xf0 | (c >> 18));
    put(0x80 | ((c >> 12) & 0x3f));
    put(0x80 | ((c >> 6) & 0x3f));
    put(0x80 | (c & 0x3f));
  }
}

}  // namespace vornel
