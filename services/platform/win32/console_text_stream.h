// Standard output or error for UTF-8 text (the check's report, the plain lines after a run): on
// the console each character is written in UTF-16 (WriteConsoleW), so that the console shows
// the same letter whatever its code page (437, 850 or another), a folder's Cyrillic or Chinese
// letters too; redirected, it goes out in the set the redirected screens use
// (services/platform/win32/standard_handles.h): into a file as UTF-8, else as code page 437
// bytes, "?" for each character code page 437 lacks. And host text (UTF-8: paths as the user
// gave them) written whole the same way on the console, and as its UTF-8 bytes redirected.
#pragma once

#include <ostream>
#include <string_view>

#include "services/platform/win32/standard_handles.h"

namespace vornel {

// The stream, made on first use and flushed at each std::flush and at exit.
[[nodiscard]] std::ostream& console_text_stream(StandardStream stream);

// Writes the host text; false when the stream refused it.
bool write_host_text(StandardStream stream, std::string_view utf8);

}  // namespace vornel
