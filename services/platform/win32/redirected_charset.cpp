// Choosing UTF-8 or code page 437 bytes for redirected output on Windows.
#include "services/platform/win32/redirected_charset.h"

#include <windows.h>

#include <cwchar>

namespace vornel {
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

}  // namespace vornel
