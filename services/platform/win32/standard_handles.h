// The standard handles of a Windows process: whether each is the console or a redirection (a
// pipe, a file, the NUL device); the bytes written to a redirection with WriteFile exactly as
// given, with no translation of line ends or characters; and the character set of the output
// there. A file gets UTF-8, which Notepad and PowerShell read; a pipe or the NUL device gets
// the code page 437 bytes themselves, as does a file when the environment variable
// VORNEL10_CODE_PAGE is 437 (for scripts and tests that compare the DOS bytes).
#pragma once

#include <string_view>

#include "services/charset/host_charset.h"
#include "services/console/byte_output.h"

namespace vornel {

enum class StandardStream { kInput, kOutput, kError };

// The process's handle of the stream (a HANDLE); null when it has none.
[[nodiscard]] void* standard_handle(StandardStream stream);

// True when the handle is a console's input or screen buffer. GetConsoleMode tells it: it
// fails on pipes, files and NUL, while the file type would count NUL as a character device
// like the console.
[[nodiscard]] bool is_console(void* handle);

// A handle that is not the console as the redirected console's output.
class HandleOutput final : public ByteOutput {
 public:
  explicit HandleOutput(void* handle) : handle_(handle) {}
  // Writes until every byte is out; false when a write fails or writes nothing.
  [[nodiscard]] bool write_all(std::string_view bytes) override;

 private:
  void* handle_;
};

// The name of the variable and the value that asks for code page 437 bytes.
inline constexpr const wchar_t* kCodePageVariable = L"VORNEL10_CODE_PAGE";
inline constexpr const wchar_t* kCodePageBytes = L"437";

// The set for output into `handle` (a HANDLE that is not the console).
[[nodiscard]] HostCharset redirected_output_charset(void* handle);

}  // namespace vornel
