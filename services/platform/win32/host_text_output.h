// Text in the host's own character set (UTF-8: paths as the user gave them, which may hold
// letters of any script) on standard output or error: on the console as UTF-16 with
// WriteConsoleW, so every letter shows whatever the console's code page; redirected, the
// UTF-8 bytes themselves.
#pragma once

#include <string_view>

#include "services/platform/win32/standard_handles.h"

namespace vornel {

// Writes the text; false when the stream refused it.
bool write_host_text(StandardStream stream, std::string_view utf8);

}  // namespace vornel
