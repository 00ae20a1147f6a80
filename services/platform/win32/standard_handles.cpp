// Asking Windows for the standard handles and their console modes; WriteFile until every byte
// is out or the handle refuses; UTF-8 or code page 437 bytes for redirected output. And the
// host's character set on Windows, for redirected streams and typed keys: code page 437 bytes
// pass unchanged, the bytes the program wrote and reads on DOS. The console's own screen and
// keys go through Unicode and need no set of the host's.
#include "services/platform/win32/standard_handles.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cwchar>

namespace vornel {

void* standard_handle(StandardStream stream) {
  DWORD which = STD_INPUT_HANDLE;
  if (stream == StandardStream::kOutput) which = STD_OUTPUT_HANDLE;
  if (stream == StandardStream::kError) which = STD_ERROR_HANDLE;
  HANDLE handle = GetStdHandle(which);
  return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

bool is_console(void* handle) {
  DWORD mode = 0;
  return handle != nullptr && GetConsoleMode(handle, &mode) != 0;
}

bool HandleOutput::write_all(std::string_view bytes) {
  // One WriteFile takes at most a DWORD of bytes; a long text goes in several.
  constexpr std::size_t kMostAtOnce = 1 << 30;
  while (!bytes.empty()) {
    const auto count = static_cast<DWORD>(std::min(bytes.size(), kMostAtOnce));
    DWORD written = 0;
    if (WriteFile(handle_, bytes.data(), count, &written, nullptr) == 0 || written == 0) {
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}

namespace {

bool code_page_bytes_asked() {
  wchar_t value[8] = {};
  const DWORD length = GetEnvironmentVariableW(kCodePageVariable, value, 8);
  return length > 0 && length < 8 && std::wcscmp(value, kCodePageBytes) == 0;
}

}  // namespace

HostCharset redirected_output_charset(void* handle) {
  const bool file = handle != nullptr && GetFileType(static_cast<HANDLE>(handle)) == FILE_TYPE_DISK;
  if (file && !code_page_bytes_asked()) return HostCharset::utf8();
  return HostCharset::code_page_bytes();
}

HostCharset HostCharset::from_locale() {
  return code_page_bytes();
}

}  // namespace vornel
