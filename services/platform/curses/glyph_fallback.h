// How a code page 437 byte is shown where the locale cannot show its Unicode glyph: as itself
// when it is printable ASCII, as a line-drawing or symbol character of the terminal's
// alternate character set where one resembles it, and otherwise as an ASCII stand-in.
// Pure: the curses side turns the alternate-set letter into its character.
#pragma once

#include <cstdint>

namespace vornel {

struct FallbackGlyph {
  char ascii;  // the ASCII stand-in ('?' where nothing resembles the glyph)
  char acs;    // the letter of the alternate character set ('q' is a horizontal line), or 0
};

[[nodiscard]] FallbackGlyph fallback_glyph(std::uint8_t byte);

}  // namespace vornel
