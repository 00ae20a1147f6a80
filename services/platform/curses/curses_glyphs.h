// The 256 glyphs of code page 437 as curses draws them: each byte's Unicode character in a
// UTF-8 locale, the fallback glyph elsewhere, light grey on black. No byte ever reaches
// curses as a character of its own, so control bytes cannot act on the terminal.
#pragma once

#include <curses.h>

#include <array>
#include <cstdint>

namespace vornel {

class CursesGlyphs {
 public:
  // Built after curses has started (the alternate character set is known only then).
  CursesGlyphs(bool unicode, short color_pair);

  // Draws the byte's glyph into a cell of the standard screen. The bottom-right cell of the
  // terminal reports an error although it is drawn; that is of no concern here.
  void draw(int row, int column, std::uint8_t byte) const;

 private:
  std::array<cchar_t, 256> glyphs_{};
};

}  // namespace vornel
