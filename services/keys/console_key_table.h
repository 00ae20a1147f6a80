// The console's keys on a Windows console: one key event as the console reports it (virtual
// key, scan code, UTF-16 character, the state of the modifier keys) becomes the key text that
// poll key returns for the same key on the Linux build. Pure: the event is our own struct and
// the virtual-key codes and state bits are constants of our own, so the table runs in the
// unit tests on any platform.
#pragma once

#include <cstdint>
#include <optional>

#include "services/text.h"

namespace vornel {

// One keyboard event of the console input.
struct ConsoleKeyEvent {
  bool key_down = true;
  std::uint16_t virtual_key = 0;
  std::uint16_t scan_code = 0;
  char16_t character = 0;           // the UTF-16 unit the key types, 0 for none
  std::uint32_t control_state = 0;  // console_key::k...Pressed bits
};

namespace console_key {

// The state bits of the modifier keys, as the console reports them.
inline constexpr std::uint32_t kRightAltPressed = 0x0001, kLeftAltPressed = 0x0002,
                               kRightCtrlPressed = 0x0004, kLeftCtrlPressed = 0x0008,
                               kShiftPressed = 0x0010, kNumLockOn = 0x0020, kScrollLockOn = 0x0040,
                               kCapsLockOn = 0x0080, kEnhancedKey = 0x0100;

// The virtual-key codes the table tells apart.
inline constexpr std::uint16_t kVkCancel = 0x03, kVkBack = 0x08, kVkTab = 0x09, kVkClear = 0x0c,
                               kVkReturn = 0x0d, kVkShift = 0x10, kVkControl = 0x11, kVkMenu = 0x12,
                               kVkPause = 0x13, kVkCapital = 0x14, kVkEscape = 0x1b,
                               kVkPrior = 0x21, kVkNext = 0x22, kVkEnd = 0x23, kVkHome = 0x24,
                               kVkLeft = 0x25, kVkUp = 0x26, kVkRight = 0x27, kVkDown = 0x28,
                               kVkSnapshot = 0x2c, kVkInsert = 0x2d, kVkDelete = 0x2e, kVk0 = 0x30,
                               kVk9 = 0x39, kVkA = 0x41, kVkZ = 0x5a, kVkLeftWin = 0x5b,
                               kVkRightWin = 0x5c, kVkApps = 0x5d, kVkNumpad0 = 0x60,
                               kVkNumpad9 = 0x69, kVkF1 = 0x70, kVkF12 = 0x7b, kVkF24 = 0x87,
                               kVkNumLock = 0x90, kVkScroll = 0x91, kVkLeftShift = 0xa0,
                               kVkRightMenu = 0xa5, kVkOemPlus = 0xbb, kVkOemMinus = 0xbd;

}  // namespace console_key

// A key that types nothing by itself: Shift, Ctrl, Alt, the locks, the Windows keys.
[[nodiscard]] bool is_modifier_key(std::uint16_t virtual_key);

// The key text of one event without any state: nothing for an event that is no key press
// (a key-up, a modifier key alone, the first half of a character in two UTF-16 units), an
// empty text for a key that is dropped, else the key text. Alt with the keys of the numeric
// pad is read by ConsoleKeyReader, which also needs the events before.
[[nodiscard]] std::optional<Text> console_key_text(const ConsoleKeyEvent& event);

// Reads the events in order: Alt held while digits are typed on the numeric pad gives, when
// Alt is let go, the byte of that number (modulo 256, as on the PC), whatever character the
// console reports with Alt's release; everything else goes by console_key_text.
class ConsoleKeyReader {
 public:
  [[nodiscard]] std::optional<Text> feed(const ConsoleKeyEvent& event);
  // Forgets a number being typed (typed-ahead keys discarded).
  void reset() { alt_number_.reset(); }

 private:
  std::optional<unsigned> alt_number_;  // the digits typed with Alt so far
};

}  // namespace vornel
