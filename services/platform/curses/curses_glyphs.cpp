// Building the glyph table once, and drawing a cell from it.
#include "services/platform/curses/curses_glyphs.h"

#include <climits>
#include <cwchar>

#include "services/charset/cp437.h"
#include "services/platform/curses/glyph_fallback.h"

namespace vornel {

wchar_t locale_glyph(std::uint8_t byte) {
  if (byte == 0) return L' ';
  auto glyph = static_cast<wchar_t>(cp437_to_unicode(byte));
  // The locale's character set must hold the character (Latin-1 holds e with an acute accent
  // but no box drawing; UTF-8 holds them all), and it must fill one cell.
  char encoded[MB_LEN_MAX];
  std::mbstate_t state{};
  if (std::wcrtomb(encoded, glyph, &state) == static_cast<std::size_t>(-1)) return 0;
  return wcwidth(glyph) == 1 ? glyph : 0;
}

CursesGlyphs::CursesGlyphs(short color_pair) {
  for (int byte = 0; byte < 256; ++byte) {
    auto b = static_cast<std::uint8_t>(byte);
    wchar_t text[2] = {locale_glyph(b), 0};
    attr_t attributes = A_NORMAL;
    if (text[0] == 0) {
      FallbackGlyph fallback = fallback_glyph(b);
      chtype alternate = fallback.acs != 0 ? NCURSES_ACS(fallback.acs) : 0;
      if (alternate != 0) {
        // A character of the alternate set: its letter, drawn with the alternate attribute.
        text[0] = static_cast<wchar_t>(alternate & A_CHARTEXT);
        attributes |= static_cast<attr_t>(alternate & A_ATTRIBUTES);
      } else {
        text[0] = static_cast<wchar_t>(fallback.ascii);
      }
    }
    setcchar(&glyphs_[b], text, attributes, color_pair, nullptr);
  }
}

void CursesGlyphs::draw(int row, int column, std::uint8_t byte) const {
  mvadd_wch(row, column, &glyphs_[byte]);
}

}  // namespace vornel
