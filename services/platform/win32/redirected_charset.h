// The character set of the program's output on Windows when standard output (or standard
// error) is not the console. A file gets UTF-8, which Notepad and PowerShell read; a pipe or
// the NUL device gets the code page 437 bytes themselves, as does a file when the environment
// variable VORNEL10_CODE_PAGE is 437 (for scripts and tests that compare the DOS bytes).
#pragma once

#include "services/charset/host_charset.h"

namespace vornel {

// The name of the variable and the value that asks for code page 437 bytes.
inline constexpr const wchar_t* kCodePageVariable = L"VORNEL10_CODE_PAGE";
inline constexpr const wchar_t* kCodePageBytes = L"437";

// The set for output into `handle` (a HANDLE that is not the console).
[[nodiscard]] HostCharset redirected_output_charset(void* handle);

}  // namespace vornel
