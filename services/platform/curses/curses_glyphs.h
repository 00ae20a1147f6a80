// The 256 glyphs of code page 437 as curses draws them: each byte's Unicode character where
// the locale's character set holds it (all of them in UTF-8, the letters of Latin-1 in an 8-bit
// locale), the fallback glyph for the others, light grey on black. No byte ever reaches
// curses as a character of its own, so control bytes cannot act on the terminal. The fallback
// glyph shows a byte where the locale cannot show its Unicode glyph: as itself when it is
// printable ASCII, as a line-drawing or symbol character of the terminal's alternate character
// set where one resembles it, and otherwise as an ASCII stand-in; it is pure, and the curses
// side turns the alternate-set letter into its character.
#pragma once

#include <curses.h>

#include <array>
#include <cstdint>

namespace vornel {

struct FallbackGlyph {
  char ascii;  // the ASCII stand-in ('?' where nothing resembles the glyph)
  char acs;    // the letter of the alternate character set ('q' is a horizontal line), or 0
};

[[nodiscard]] FallbackGlyph fallback_glyph(std::uint8_t byte);

// The character that shows the byte's glyph in the locale in force, or 0 when its character set
// lacks it (or it would not fill one cell).
[[nodiscard]] wchar_t locale_glyph(std::uint8_t byte);

class CursesGlyphs {
 public:
  // Built after curses has started (the alternate character set is known only then).
  explicit CursesGlyphs(short color_pair);

  // Draws the byte's glyph into a cell of the standard screen. The bottom-right cell of the
  // terminal reports an error although it is drawn; that is of no concern here.
  void draw(int row, int column, std::uint8_t byte) const;

 private:
  std::array<cchar_t, 256> glyphs_{};
};

}  // namespace vornel
