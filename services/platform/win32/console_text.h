// UTF-8 text turned into what each kind of Windows output takes: UTF-16 for the console, UTF-8
// for a file, code page 437 bytes for a pipe (or a file when those bytes are asked for). The
// text is the check's report and the plain lines after a run: code page 437 texts made UTF-8,
// with the host's folder names in their own letters. Pure, so that it is tested on its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vornel {

// The characters of UTF-8 text. A byte that begins no well-formed character is read as "?"; a
// character cut short at the end stays unread unless `at_end`, when it too is one "?".
struct ConsoleCharacters {
  std::u32string characters;
  std::size_t bytes_read = 0;  // from the start of the text; the rest awaits the next part
};
[[nodiscard]] ConsoleCharacters console_characters_of(std::string_view utf8, bool at_end);

// The console's UTF-16 units: a control code (but a line end or a tab) as the code page 437
// glyph of its byte, as the console has always shown such bytes; a character beyond the basic
// plane as its surrogate pair.
[[nodiscard]] std::wstring console_units_of(const std::u32string& characters);
// The same characters in UTF-8, for a file that Notepad or PowerShell reads.
[[nodiscard]] std::string file_text_of(const std::u32string& characters);
// The characters with the line ends of a Windows text file: each LF that no CR comes before
// gets one, so that Notepad and the console end the line where the report does. `previous`
// is the character written just before these (0 at the start), so that a CR LF pair split
// between two writes stays one line end.
[[nodiscard]] std::u32string with_windows_line_ends(const std::u32string& characters,
                                                    char32_t previous);
// Each character's code page 437 byte, control codes as they are, and "?" for a character
// that code page 437 lacks.
[[nodiscard]] std::string code_page_bytes_of(const std::u32string& characters);

}  // namespace vornel
