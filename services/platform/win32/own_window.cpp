// Waiting for a key before a console window of the program's own closes.
#include "services/platform/win32/own_window.h"

#include <windows.h>

#include <string_view>

namespace vornel {
namespace {

constexpr std::wstring_view kCloseLine = L"\r\nPress any key to close this window.";

// A key that types nothing by itself (Shift, Ctrl, Alt, the locks) does not close it.
bool closes_window(const INPUT_RECORD& record) {
  if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) return false;
  switch (record.Event.KeyEvent.wVirtualKeyCode) {
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_CAPITAL:
    case VK_NUMLOCK:
    case VK_SCROLL:
    case VK_LWIN:
    case VK_RWIN:
      return false;
    default:
      return true;
  }
}

bool console_is_own() {
  DWORD processes[2] = {};
  return GetConsoleProcessList(processes, 2) == 1;
}

// A handle of the console's input or screen, closed at the end of its scope.
class ConsoleHandle {
 public:
  explicit ConsoleHandle(const wchar_t* name)
      : handle_(CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, 0, nullptr)) {}
  ~ConsoleHandle() {
    if (usable()) CloseHandle(handle_);
  }
  ConsoleHandle(const ConsoleHandle&) = delete;
  ConsoleHandle& operator=(const ConsoleHandle&) = delete;
  [[nodiscard]] bool usable() const { return handle_ != INVALID_HANDLE_VALUE; }
  [[nodiscard]] HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

}  // namespace

void keep_own_window_open() {
  if (!console_is_own()) return;
  const ConsoleHandle output(L"CONOUT$");
  const ConsoleHandle input(L"CONIN$");
  if (!output.usable() || !input.usable()) return;
  DWORD written = 0;
  if (!WriteConsoleW(output.get(), kCloseLine.data(), static_cast<DWORD>(kCloseLine.size()),
                     &written, nullptr)) {
    return;  // a window that cannot say so is not held open
  }
  DWORD mode = 0;
  const bool mode_read = GetConsoleMode(input.get(), &mode) != 0;
  // Each key at once, Ctrl-C among them.
  if (mode_read)
    SetConsoleMode(input.get(), ENABLE_EXTENDED_FLAGS | (mode & ENABLE_QUICK_EDIT_MODE));
  FlushConsoleInputBuffer(input.get());
  INPUT_RECORD record{};
  DWORD got = 0;
  while (ReadConsoleInputW(input.get(), &record, 1, &got) && got == 1 && !closes_window(record)) {
  }
  if (mode_read) SetConsoleMode(input.get(), mode);
}

}  // namespace vornel
