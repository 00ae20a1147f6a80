// The key texts that poll key returns. A key with a character code is one byte; a key without
// one is two bytes, NUL and the key's PC scan code. This file names the scan codes, and
// writes a key text out as the key probes and the terminal tests show it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "services/text.h"

namespace vornel::key {

// One-byte keys with a role in read line.
inline constexpr std::uint8_t kCtrlB = 2, kCtrlC = 3, kCtrlE = 5, kCtrlF = 6, kCtrlG = 7,
                              kBackspace = 8, kTab = 9, kCtrlJ = 10, kCtrlK = 11, kCtrlL = 12,
                              kEnter = 13, kCtrlN = 14, kCtrlR = 18, kCtrlT = 20, kCtrlU = 21,
                              kEsc = 27, kCtrlBackslash = 28, kCtrlRightBracket = 29;

// Scan codes of two-byte keys.
inline constexpr std::uint8_t kShiftTab = 15;
inline constexpr std::uint8_t kCtrl2 = 3;
// Ctrl-Break, where the console reports it as a key (the Windows console): NUL NUL, as the PC
// keyboard stores it. Poll key and the key waits drop it; read line takes it as a break.
inline constexpr std::uint8_t kCtrlBreak = 0;
inline constexpr std::uint8_t kF1 = 59;  // F1 to F10: 59 to 68
inline constexpr std::uint8_t kF11 = 133, kF12 = 134;
inline constexpr std::uint8_t kShiftF1 = 84;  // Shift-F1 to Shift-F10: 84 to 93
inline constexpr std::uint8_t kShiftF11 = 135, kShiftF12 = 136;
inline constexpr std::uint8_t kCtrlF1 = 94;  // Ctrl-F1 to Ctrl-F10: 94 to 103
inline constexpr std::uint8_t kCtrlF11 = 137, kCtrlF12 = 138;
inline constexpr std::uint8_t kAltF1 = 104;  // Alt-F1 to Alt-F10: 104 to 113
inline constexpr std::uint8_t kAltF11 = 139, kAltF12 = 140;
inline constexpr std::uint8_t kHome = 71, kUp = 72, kPgUp = 73, kLeft = 75, kRight = 77, kEnd = 79,
                              kDown = 80, kPgDn = 81, kIns = 82, kDel = 83;
inline constexpr std::uint8_t kCtrlPrtSc = 114, kCtrlLeft = 115, kCtrlRight = 116, kCtrlEnd = 117,
                              kCtrlPgDn = 118, kCtrlHome = 119, kCtrlPgUp = 132;
inline constexpr std::uint8_t kAlt1 = 120;  // Alt-1 to Alt-9, Alt-0: 120 to 129
inline constexpr std::uint8_t kAltMinus = 130, kAltEquals = 131;
// A typed character that code page 437 has no byte for (a euro sign, a Chinese character). No
// PC key gives this scan code: it counts as a key press where any key will do, and read line
// beeps for it as for any key without a role.
inline constexpr std::uint8_t kCharacterWithoutByte = 255;

// The scan code of each letter key, A to Z, on a PC keyboard.
inline constexpr std::array<std::uint8_t, 26> kLetterScanCodes = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // A to M
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // N to Z
};

// Alt with a letter: the scan code of the letter's key (Alt-A is 30, Alt-Q is 16, ...);
// 0 for a byte that is not a letter.
constexpr std::uint8_t alt_letter_scan_code(char letter) {
  if (letter >= 'a' && letter <= 'z') return kLetterScanCodes[letter - 'a'];
  if (letter >= 'A' && letter <= 'Z') return kLetterScanCodes[letter - 'A'];
  return 0;
}

// The two-byte key text for a scan code.
inline Text extended(std::uint8_t scan_code) {
  return Text{'\0', static_cast<char>(scan_code)};
}

// The bytes in hexadecimal, two digits each, separated by spaces ("1b 4f 50"); "" for none.
[[nodiscard]] std::string hex_bytes(std::string_view bytes);

// What the key probes say of the key text made of a key: "  key dropped" for an empty one,
// else "  key 00 3b", a one-byte printable key with its character ("  key 61  'a'").
[[nodiscard]] std::string probe_key_words(const Text& key_text);

}  // namespace vornel::key
