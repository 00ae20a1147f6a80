// Building the glyph table once, and drawing a cell from it.
#include "services/platform/curses/curses_glyphs.h"

#include <cwchar>

#include "services/charset/cp437.h"
#include "services/platform/curses/glyph_fallback.h"

namespace vornel {
namespace {

// The character to draw for a byte: its glyph when the locale can show it in one cell.
wchar_t unicode_glyph(std::uint8_t byte) {
  if (byte == 0) return L' ';
  auto glyph = static_cast<wchar_t>(cp437_to_unicode(byte));
  return wcwidth(glyph) == 1 ? glyph : 0;
}

}  // namespace

CursesGlyphs::CursesGlyphs(bool unicode, short color_pair) {
  for (int byte = 0; byte < 256; ++byte) {
    auto b = static_cast<std::uint8_t>(byte);
    wchar_t text[2] = {unicode ? unicode_glyph(b) : 0, 0};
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
