// Reading the Windows console's input records and the control handler's break keys.
#include "services/platform/win32/console_keys.h"

#include <windows.h>

#include <array>
#include <cstdio>
#include <string>
#include <utility>

#include "services/platform/terminal_unusable.h"
#include "services/platform/win32/console_control.h"
#include "services/runtime/interrupts.h"

namespace vornel {
namespace {

constexpr DWORD kRecordsAtOnce = 64;

// The key table's own numbers are the system's.
static_assert(console_key::kRightAltPressed == RIGHT_ALT_PRESSED &&
              console_key::kLeftAltPressed == LEFT_ALT_PRESSED &&
              console_key::kRightCtrlPressed == RIGHT_CTRL_PRESSED &&
              console_key::kLeftCtrlPressed == LEFT_CTRL_PRESSED &&
              console_key::kShiftPressed == SHIFT_PRESSED &&
              console_key::kNumLockOn == NUMLOCK_ON &&
              console_key::kScrollLockOn == SCROLLLOCK_ON &&
              console_key::kCapsLockOn == CAPSLOCK_ON && console_key::kEnhancedKey == ENHANCED_KEY);
static_assert(console_key::kVkCancel == VK_CANCEL && console_key::kVkBack == VK_BACK &&
              console_key::kVkTab == VK_TAB && console_key::kVkClear == VK_CLEAR &&
              console_key::kVkReturn == VK_RETURN && console_key::kVkShift == VK_SHIFT &&
              console_key::kVkControl == VK_CONTROL && console_key::kVkMenu == VK_MENU &&
              console_key::kVkPause == VK_PAUSE && console_key::kVkCapital == VK_CAPITAL &&
              console_key::kVkEscape == VK_ESCAPE && console_key::kVkPrior == VK_PRIOR &&
              console_key::kVkNext == VK_NEXT && console_key::kVkEnd == VK_END &&
              console_key::kVkHome == VK_HOME && console_key::kVkLeft == VK_LEFT &&
              console_key::kVkUp == VK_UP && console_key::kVkRight == VK_RIGHT &&
              console_key::kVkDown == VK_DOWN && console_key::kVkSnapshot == VK_SNAPSHOT &&
              console_key::kVkInsert == VK_INSERT && console_key::kVkDelete == VK_DELETE &&
              console_key::kVkLeftWin == VK_LWIN && console_key::kVkRightWin == VK_RWIN &&
              console_key::kVkApps == VK_APPS && console_key::kVkNumpad0 == VK_NUMPAD0 &&
              console_key::kVkNumpad9 == VK_NUMPAD9 && console_key::kVkF1 == VK_F1 &&
              console_key::kVkF12 == VK_F12 && console_key::kVkF24 == VK_F24 &&
              console_key::kVkNumLock == VK_NUMLOCK && console_key::kVkScroll == VK_SCROLL &&
              console_key::kVkLeftShift == VK_LSHIFT && console_key::kVkRightMenu == VK_RMENU &&
              console_key::kVkOemPlus == VK_OEM_PLUS && console_key::kVkOemMinus == VK_OEM_MINUS);

ConsoleKeyEvent event_of(const KEY_EVENT_RECORD& record) {
  return {.key_down = record.bKeyDown != FALSE,
          .virtual_key = record.wVirtualKeyCode,
          .scan_code = record.wVirtualScanCode,
          .character = static_cast<char16_t>(record.uChar.UnicodeChar),
          .control_state = record.dwControlKeyState};
}

}  // namespace

ConsoleKeys::ConsoleKeys(void* console_input, std::function<void()> on_resize)
    : input_(console_input), on_resize_(std::move(on_resize)) {
  DWORD mode = 0;
  // Without the console's own mode it could be neither set for the run nor given back.
  if (GetConsoleMode(input_, &mode) == 0) {
    throw TerminalUnusable("The console's input mode cannot be read (Windows error " +
                           std::to_string(GetLastError()) + ").");
  }
  saved_mode_ = mode;
  // Processed input off makes Ctrl-C a key; line and echo input off give each key at once.
  // The user's quick-edit and insert settings are kept as they were.
  const DWORD run_mode = ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS |
                         (mode & (ENABLE_QUICK_EDIT_MODE | ENABLE_INSERT_MODE));
  // Left as it was, Ctrl-C would end the process in the middle of a write and each key
  // would wait for Enter: the run does not start.
  if (SetConsoleMode(input_, run_mode) == 0) {
    throw TerminalUnusable("The console's input mode cannot be set (Windows error " +
                           std::to_string(GetLastError()) + ").");
  }
  mode_saved_ = true;
  want_break_keys(true);
}

ConsoleKeys::~ConsoleKeys() {
  restore();
}

void ConsoleKeys::restore() {
  want_break_keys(false);
  if (mode_saved_ && SetConsoleMode(input_, saved_mode_) == 0) {
    // The console keeps the run's mode (no echo, each key at once): the user is told why.
    std::fprintf(stderr,
                 "vornel10: the console's input mode could not be given back (Windows error "
                 "%lu); close this window if typing shows nothing\r\n",
                 GetLastError());
    std::fflush(stderr);
  }
  mode_saved_ = false;
}

std::optional<KeyRead> ConsoleKeys::poll() {
  throw_if_interrupted();
  while (keys_.empty() && read_waiting()) {
  }
  if (keys_.empty()) return std::nullopt;
  return next_key();
}

KeyRead ConsoleKeys::wait() {
  for (;;) {
    throw_if_interrupted();
    while (keys_.empty() && read_waiting()) {
    }
    if (!keys_.empty()) return next_key();
    std::array<HANDLE, 2> handles{input_, control_wake_event()};
    WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE, INFINITE);
  }
}

void ConsoleKeys::discard_typeahead() {
  while (read_waiting()) {
  }
  keys_.clear();
  reader_.reset();
  discard_break_keys();
}

bool ConsoleKeys::read_waiting() {
  bool any = false;
  DWORD waiting = 0;
  if (GetNumberOfConsoleInputEvents(input_, &waiting) && waiting > 0) {
    std::array<INPUT_RECORD, kRecordsAtOnce> records{};
    DWORD got = 0;
    if (ReadConsoleInputW(input_, records.data(), kRecordsAtOnce, &got) && got > 0) {
      any = true;
      for (DWORD i = 0; i < got; ++i) {
        const INPUT_RECORD& record = records[i];
        if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
          if (on_resize_) on_resize_();
          continue;
        }
        if (record.EventType != KEY_EVENT) continue;
        const ConsoleKeyEvent event = event_of(record.Event.KeyEvent);
        // A key held down comes as one event with a count of the keys it typed.
        const WORD repeat = event.key_down ? record.Event.KeyEvent.wRepeatCount : 1;
        for (WORD n = 0; n < (repeat == 0 ? 1 : repeat); ++n) {
          std::optional<Text> key = reader_.feed(event);
          if (observer_) observer_(&event, key);
          take(key);
        }
      }
    }
  }
  // The keys typed before a break key are read first, so it keeps its place among them.
  while (std::optional<Text> key = take_break_key()) {
    any = true;
    if (observer_) observer_(nullptr, key);
    take(key);
  }
  return any;
}

void ConsoleKeys::take(const std::optional<Text>& key) {
  // A dropped key is taken from the input and forgotten.
  if (key && !key->empty()) keys_.push_back(*key);
}

KeyRead ConsoleKeys::next_key() {
  KeyRead read{.end_of_input = false, .key = std::move(keys_.front())};
  keys_.pop_front();
  return read;
}

}  // namespace vornel
