// Writing UTF-8 host text to the console as UTF-16, or as bytes to a redirection.
#include "services/platform/win32/host_text_output.h"

#include <windows.h>

#include <optional>
#include <string>

#include "services/charset/utf16.h"
#include "services/platform/win32/standard_handles.h"

namespace vornel {

bool write_host_text(StandardStream stream, std::string_view utf8) {
  void* handle = standard_handle(stream);
  if (handle == nullptr) return false;
  const std::optional<std::wstring> wide = utf16_of_utf8(utf8);
  if (wide && is_console(handle)) {
    DWORD written = 0;
    return WriteConsoleW(handle, wide->data(), static_cast<DWORD>(wide->size()), &written,
                         nullptr) != 0;
  }
  return HandleOutput(handle).write_all(utf8);
}

}  // namespace vornel
