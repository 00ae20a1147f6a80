// Code page 437: the glyph that each byte shows on the screen, and the byte for a typed
// character. Pure tables, no terminal.
#pragma once

#include <cstdint>
#include <optional>

namespace vornel {

// The Unicode character that shows the byte's glyph. Byte 0 shows as a blank; bytes 1 to 31
// and 127 show their picture glyphs (1 is U+263A, 127 is U+2302).
[[nodiscard]] char32_t cp437_to_unicode(std::uint8_t byte);

// The byte of a typed character: 32 to 255 for a character that has a glyph there. Nothing for
// other characters, and nothing for the picture glyphs of bytes 1 to 31, so that typing one of
// them can never act as a control key (the glyph of 13 is not Enter).
[[nodiscard]] std::optional<std::uint8_t> unicode_to_cp437(char32_t character);

}  // namespace vornel
