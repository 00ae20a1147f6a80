// Short names for the key texts that the console tests type.
#pragma once

#include "services/model/key_codes.h"
#include "services/text.h"

namespace vornel::keys {

// Builds the key texts that the tests feed in, in two forms: one byte for a plain or Ctrl key, and
// the extended form for a key known by its scan code. The constants below are made with these two
// helpers, so a test can pass either form wherever a key text is taken.
inline Text byte(std::uint8_t code) {
  return Text(1, static_cast<char>(code));
}
// The extended form is a NUL byte and then the scan code, so F1 is the two bytes 00 3b.
inline Text scan(std::uint8_t code) {
  return key::extended(code);
}

inline const Text kEnter = byte(key::kEnter), kBackspace = byte(key::kBackspace),
                  kTab = byte(key::kTab), kEsc = byte(key::kEsc), kCtrlB = byte(key::kCtrlB),
                  kCtrlC = byte(key::kCtrlC), kCtrlE = byte(key::kCtrlE),
                  kCtrlF = byte(key::kCtrlF), kCtrlG = byte(key::kCtrlG),
                  kCtrlJ = byte(key::kCtrlJ), kCtrlK = byte(key::kCtrlK),
                  kCtrlL = byte(key::kCtrlL), kCtrlN = byte(key::kCtrlN),
                  kCtrlR = byte(key::kCtrlR), kCtrlT = byte(key::kCtrlT),
                  kCtrlU = byte(key::kCtrlU), kCtrlBackslash = byte(key::kCtrlBackslash),
                  kCtrlRightBracket = byte(key::kCtrlRightBracket);

// The scan codes of F1 to F10 follow one another, so F10 is F1 plus 9, while F11 has a constant of
// its own.
inline const Text kHome = scan(key::kHome), kEnd = scan(key::kEnd), kLeft = scan(key::kLeft),
                  kRight = scan(key::kRight), kUp = scan(key::kUp), kDown = scan(key::kDown),
                  kPgUp = scan(key::kPgUp), kPgDn = scan(key::kPgDn), kIns = scan(key::kIns),
                  kDel = scan(key::kDel), kCtrlLeft = scan(key::kCtrlLeft),
                  kCtrlRight = scan(key::kCtrlRight), kCtrlEnd = scan(key::kCtrlEnd),
                  kCtrlHome = scan(key::kCtrlHome), kShiftTab = scan(key::kShiftTab),
                  kF1 = scan(key::kF1), kF10 = scan(key::kF1 + 9), kF11 = scan(key::kF11),
                  kF12 = scan(key::kF12), kShiftF1 = scan(key::kShiftF1),
                  kAltF1 = scan(key::kAltF1), kAltA = scan(30), kCtrlBreak = scan(key::kCtrlBreak);

}  // namespace vornel::keys
