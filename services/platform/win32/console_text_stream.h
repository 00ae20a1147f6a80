// Standard output or error for lines of code page 437 bytes (the check's report): on the
// console each byte is written as its character in UTF-16 (WriteConsoleW), so that the console
// shows the same letter whatever its code page (437, 850 or another); redirected, they go out
// in the set the redirected screens use (services/platform/win32/redirected_charset.h): into a
// file as UTF-8, else the bytes unchanged.
#pragma once

#include <ostream>

#include "services/platform/win32/console_handles.h"

namespace vornel {

// The stream, made on first use and flushed at each std::flush and at exit.
[[nodiscard]] std::ostream& console_text_stream(StandardStream stream);

}  // namespace vornel
