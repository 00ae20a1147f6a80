// The screen model as plain text lines, to leave the program's last screen readable on the
// terminal's normal screen after the run. Pure.
#pragma once

#include <string>

#include "services/model/screen_model.h"

namespace vornel {

// kLocale: the locale's own character set (an 8-bit one such as Latin-1), each glyph it lacks
// as its ASCII stand-in.
enum class TextEncoding { kUtf8, kAscii, kLocale };

// Each row as its glyphs (UTF-8, or the ASCII stand-ins) and a line feed; the blanks at the
// end of each row are trimmed and blank rows at the end are left out.
[[nodiscard]] std::string screen_as_text(const ScreenModel& screen, TextEncoding encoding);

// Appends the UTF-8 form of a character.
void append_utf8(std::string& text, char32_t character);

}  // namespace vornel
