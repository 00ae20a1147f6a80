// Waiting for a key before a console window of the program's own closes.
#include "services/platform/win32/own_window.h"

#include <windows.h>

#include <string_view>

#include "services/keys/console_key_table.h"
#include "services/platform/win32/owned_handle.h"

namespace vornel {
namespace {

constexpr std::wstring_view kCloseLine = L"\r\nPress any key to close this window.";

// A key that types nothing by itself (Shift, Ctrl, Alt, the locks) does not close it.
bool closes_window(const INPUT_RECORD& record) {
  if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) return false;
  return !is_modifier_key(record.Event.KeyEvent.wVirtualKeyCode);
}

bool console_is_own() {
  DWORD processes[2] = {};
  return GetConsoleProcessList(processes, 2) == 1;
}

}  // namespace

void keep_own_window_open() {
  if (!console_is_own()) return;
  const OwnedHandle output = open_console_device(L"CONOUT$");
  const OwnedHandle input = open_console_device(L"CONIN$");
  if (!output.usable() || !input.usable()) return;
  DWORD mode = 0;
  // A console whose mode cannot be read or set is left as it is: in its line mode a key would
  // wait for Enter, so the window is not held open on a promise it may not keep.
  if (GetConsoleMode(input.get(), &mode) == 0) return;
  // Each key at once, Ctrl-C among them.
  if (SetConsoleMode(input.get(), ENABLE_EXTENDED_FLAGS | (mode & ENABLE_QUICK_EDIT_MODE)) == 0) {
    return;
  }
  DWORD written = 0;
  if (WriteConsoleW(output.get(), kCloseLine.data(), static_cast<DWORD>(kCloseLine.size()),
                    &written, nullptr)) {
    FlushConsoleInputBuffer(input.get());
    INPUT_RECORD record{};
    DWORD got = 0;
    while (ReadConsoleInputW(input.get(), &record, 1, &got) && got == 1 && !closes_window(record)) {
    }
  }                                   // else a window that cannot say so is not held open
  SetConsoleMode(input.get(), mode);  // the process ends now: nothing is left to tell
}

}  // namespace vornel
