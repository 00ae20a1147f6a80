// The process-wide settings of a run on Windows.
#include "services/platform/win32/process_setup.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "services/charset/utf16.h"

namespace vornel {

namespace {

// A standard stream the process was started without gets the NUL device, as a closed one on
// Linux gets /dev/null: input that has ended, output that goes nowhere. Then the C run-time's
// stream has a descriptor to set the mode of.
void give_missing_stream_nul(DWORD which, std::FILE* stream, const wchar_t* mode) {
  HANDLE handle = GetStdHandle(which);
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE && _fileno(stream) >= 0) return;
  HANDLE nul = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
  if (nul != INVALID_HANDLE_VALUE) SetStdHandle(which, nul);
  (void)_wfreopen(L"NUL", mode, stream);
}

}  // namespace

void set_up_process() {
  give_missing_stream_nul(STD_INPUT_HANDLE, stdin, L"rb");
  give_missing_stream_nul(STD_OUTPUT_HANDLE, stdout, L"wb");
  give_missing_stream_nul(STD_ERROR_HANDLE, stderr, L"wb");
  for (std::FILE* stream : {stdin, stdout, stderr}) {
    if (_fileno(stream) >= 0) _setmode(_fileno(stream), _O_BINARY);
  }
}

std::vector<std::string> arguments_in_utf8(int argc, wchar_t** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    // A byte that never occurs in UTF-8 stands for an argument that is not valid UTF-16.
    arguments.push_back(utf8_of_utf16(std::wstring_view(argv[i])).value_or("\xFF"));
  }
  return arguments;
}

std::string home_folder_variable_value() {
  // The C run-time's narrow getenv gives the ANSI code page's bytes, which lose every letter
  // outside it; the system's wide call gives the variable as the system holds it.
  const DWORD needed = GetEnvironmentVariableW(L"USERPROFILE", nullptr, 0);
  if (needed == 0) return {};
  std::wstring value(needed, L'\0');
  const DWORD length = GetEnvironmentVariableW(L"USERPROFILE", value.data(), needed);
  if (length == 0 || length >= needed) return {};
  value.resize(length);
  return utf8_of_utf16(value).value_or(std::string());
}

}  // namespace vornel
