// The key texts of Windows console key events: the keys without a character by their virtual
// key and the modifiers held, the others by the character they type.
#include "services/keys/console_key_table.h"

#include <array>
#include <utility>

#include "services/charset/cp437.h"
#include "services/model/key_codes.h"

namespace vornel {
namespace {

using namespace console_key;

struct Modifiers {
  bool shift, ctrl, alt;
  // AltGr is reported as Ctrl and Alt together and types a character of its own.
  [[nodiscard]] bool alt_gr() const { return ctrl && alt; }
  [[nodiscard]] int count() const { return int{shift} + int{ctrl} + int{alt}; }
};

Modifiers modifiers_of(const ConsoleKeyEvent& event) {
  const std::uint32_t state = event.control_state;
  return {(state & kShiftPressed) != 0, (state & (kLeftCtrlPressed | kRightCtrlPressed)) != 0,
          (state & (kLeftAltPressed | kRightAltPressed)) != 0};
}

Text byte_key(std::uint8_t byte) {
  return Text(1, static_cast<char>(byte));
}

// The cursor keys: their key text alone and with Ctrl (0: dropped).
struct CursorKey {
  std::uint16_t virtual_key;
  std::uint8_t alone, ctrl;
};
constexpr std::array<CursorKey, 10> kCursorKeys{{
    {kVkUp, key::kUp, 0},
    {kVkDown, key::kDown, 0},
    {kVkLeft, key::kLeft, key::kCtrlLeft},
    {kVkRight, key::kRight, key::kCtrlRight},
    {kVkHome, key::kHome, key::kCtrlHome},
    {kVkEnd, key::kEnd, key::kCtrlEnd},
    {kVkPrior, key::kPgUp, key::kCtrlPgUp},
    {kVkNext, key::kPgDn, key::kCtrlPgDn},
    {kVkInsert, key::kIns, 0},
    {kVkDelete, key::kDel, 0},
}};

// The digits of the numeric pad with Num Lock off: the cursor keys that are not the
// separate (enhanced) ones, in the order of the digits 0 to 9.
constexpr std::array<std::uint16_t, 10> kPadDigitKeys{
    kVkInsert, kVkEnd, kVkDown, kVkNext, kVkLeft, kVkClear, kVkRight, kVkHome, kVkUp, kVkPrior};

// A digit typed on the numeric pad, or nothing.
std::optional<unsigned> pad_digit(const ConsoleKeyEvent& event) {
  if (event.virtual_key >= kVkNumpad0 && event.virtual_key <= kVkNumpad9)
    return event.virtual_key - kVkNumpad0;
  if ((event.control_state & kEnhancedKey) != 0) return std::nullopt;
  for (unsigned digit = 0; digit < kPadDigitKeys.size(); ++digit) {
    if (kPadDigitKeys[digit] == event.virtual_key) return digit;
  }
  return std::nullopt;
}

bool is_surrogate(char16_t unit) {
  return unit >= 0xd800 && unit <= 0xdfff;
}

// The key of a typed character, as the Linux build makes it of the same character.
std::optional<Text> character_key(char16_t unit) {
  // A character beyond the 16-bit range comes in two units; code page 437 has none of them.
  if (unit >= 0xd800 && unit <= 0xdbff) return std::nullopt;
  if (is_surrogate(unit)) return key::extended(key::kCharacterWithoutByte);
  if (unit < 0x80) return byte_key(static_cast<std::uint8_t>(unit));
  if (unit <= 0x9f) return Text{};  // the C1 control codes are no typed characters
  std::optional<std::uint8_t> shown = unicode_to_cp437(unit);
  if (!shown) return key::extended(key::kCharacterWithoutByte);
  return byte_key(*shown);
}

std::optional<Text> function_key(int index, Modifiers held) {
  if (held.count() > 1) return Text{};
  std::uint8_t base = held.shift  ? key::kShiftF1
                      : held.ctrl ? key::kCtrlF1
                      : held.alt  ? key::kAltF1
                                  : key::kF1;
  if (index < 10) return key::extended(static_cast<std::uint8_t>(base + index));
  // F11 and F12 come after the others, each with its modifiers: F11, F12, Shift-F11, ...
  std::uint8_t first = held.shift  ? key::kShiftF11
                       : held.ctrl ? key::kCtrlF11
                       : held.alt  ? key::kAltF11
                                   : key::kF11;
  return key::extended(static_cast<std::uint8_t>(first + (index - 10)));
}

std::optional<Text> cursor_key(const CursorKey& cursor, Modifiers held) {
  if (held.count() == 0) return key::extended(cursor.alone);
  if (held.count() == 1 && held.ctrl && cursor.ctrl != 0) return key::extended(cursor.ctrl);
  return Text{};
}

// Alt with a key (AltGr excluded): letters, digits, minus and equals have a key text.
Text alt_key(const ConsoleKeyEvent& event) {
  const std::uint16_t vk = event.virtual_key;
  if (vk >= kVkA && vk <= kVkZ)
    return key::extended(key::alt_letter_scan_code(static_cast<char>('a' + (vk - kVkA))));
  if (vk >= kVk0 + 1 && vk <= kVk9)
    return key::extended(static_cast<std::uint8_t>(key::kAlt1 + (vk - kVk0 - 1)));
  if (vk == kVk0) return key::extended(static_cast<std::uint8_t>(key::kAlt1 + 9));
  if (vk == kVkOemMinus) return key::extended(key::kAltMinus);
  if (vk == kVkOemPlus) return key::extended(key::kAltEquals);
  return Text{};
}

}  // namespace

bool is_modifier_key(std::uint16_t vk) {
  switch (vk) {
    case kVkShift:
    case kVkControl:
    case kVkMenu:
    case kVkCapital:
    case kVkLeftWin:
    case kVkRightWin:
    case kVkNumLock:
    case kVkScroll:
      return true;
    default:
      return vk >= kVkLeftShift && vk <= kVkRightMenu;
  }
}

std::optional<Text> console_key_text(const ConsoleKeyEvent& event) {
  const std::uint16_t vk = event.virtual_key;
  if (!event.key_down || is_modifier_key(vk)) return std::nullopt;
  const Modifiers held = modifiers_of(event);
  if (vk >= kVkF1 && vk <= kVkF12) return function_key(vk - kVkF1, held);
  if (vk > kVkF12 && vk <= kVkF24) return Text{};
  for (const CursorKey& cursor : kCursorKeys) {
    // The numeric pad's digits with Num Lock on type their character instead.
    if (cursor.virtual_key == vk) return cursor_key(cursor, held);
  }
  // Ctrl-Break comes to the key source from the console's control event; its key event, where
  // the console gives one as well, is dropped so that the break is not read twice.
  if (vk == kVkCancel) return Text{};
  if (vk == kVkSnapshot) {
    return held.ctrl && held.count() == 1 ? key::extended(key::kCtrlPrtSc) : Text{};
  }
  if (held.alt && !held.alt_gr()) return alt_key(event);
  // Escape comes with no character from some consoles; Shift-Tab with the Tab character.
  if (vk == kVkEscape) return byte_key(key::kEsc);
  if (vk == kVkTab) {
    if (held.count() == 0) return byte_key(key::kTab);
    return held.shift && held.count() == 1 ? key::extended(key::kShiftTab) : Text{};
  }
  if (held.ctrl && !held.alt) {
    if (vk >= kVkA && vk <= kVkZ) return byte_key(static_cast<std::uint8_t>(vk - kVkA + 1));
    if (vk == kVk0 + 2) return key::extended(key::kCtrl2);  // Ctrl-2 and Ctrl-@
  }
  if (event.character == 0) return Text{};
  return character_key(event.character);
}

std::optional<Text> ConsoleKeyReader::feed(const ConsoleKeyEvent& event) {
  const Modifiers held = modifiers_of(event);
  if (event.virtual_key == kVkMenu && !event.key_down) {
    // Alt let go: the number typed with it is the key; else a character the console made.
    std::optional<unsigned> number = std::exchange(alt_number_, std::nullopt);
    if (number)
      return *number % 256 == 0 ? Text{} : byte_key(static_cast<std::uint8_t>(*number % 256));
    if (event.character != 0) return character_key(event.character);
    return std::nullopt;
  }
  if (held.alt && !held.ctrl && !held.shift && event.key_down) {
    if (std::optional<unsigned> digit = pad_digit(event)) {
      // Kept modulo 256 as the PC keeps it in one byte: Alt with 1, 9, 7 types byte 197.
      alt_number_ = (alt_number_.value_or(0) * 10 + *digit) % 256;
      return std::nullopt;
    }
  }
  if (event.key_down && !is_modifier_key(event.virtual_key)) alt_number_.reset();
  return console_key_text(event);
}

}  // namespace vornel
