// The standard handles of a Windows process and whether each is the console or a redirection
// (a pipe, a file, the NUL device).
#pragma once

namespace vornel {

enum class StandardStream { kInput, kOutput, kError };

// The process's handle of the stream (a HANDLE); null when it has none.
[[nodiscard]] void* standard_handle(StandardStream stream);

// True when the handle is a console's input or screen buffer. GetConsoleMode tells it: it
// fails on pipes, files and NUL, while the file type would count NUL as a character device
// like the console.
[[nodiscard]] bool is_console(void* handle);

}  // namespace vornel
