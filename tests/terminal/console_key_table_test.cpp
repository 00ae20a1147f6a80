// The Windows console's key events and their key texts: each key that a terminal also sends is
// checked against the key decoder of the Linux build, so the two platforms give the same texts;
// then what only the console reports (key-ups, modifiers alone, Escape without a character,
// characters in two UTF-16 units, Alt with the numeric pad).
#include "services/keys/console_key_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/keys/key_decoder.h"
#include "services/model/key_codes.h"
#include "tests/support/case_words.h"
#include "tests/support/scoped_locale.h"

namespace vornel {
namespace {

using namespace console_key;

// Feeds hand-built console key events to a ConsoleKeyReader and compares the key texts that come
// out. SameKeyTest takes one event and the terminal bytes of the same key, and expects one text
// from the console reader and from KeyDecoder, so a change to one side alone shows as a mismatch.
// ConsoleEventsTest plays whole sequences into one reader, which also tests the state kept between
// events. In the results an empty text is a key that was dropped, while an event that is no key
// press leaves no entry at all.
constexpr std::uint32_t kCtrl = kLeftCtrlPressed, kAlt = kLeftAltPressed, kShift = kShiftPressed;
// Windows reports AltGr as right Alt together with left Ctrl, so the reader has to tell it from a
// Ctrl or Alt chord; the cases that use it expect the typed character's text.
constexpr std::uint32_t kAltGr = kRightAltPressed | kLeftCtrlPressed;

// A character of 0 means that the event carries no character, as for function keys, so the reader
// has only the virtual key and the control state to go by.
ConsoleKeyEvent down(std::uint16_t vk, char16_t character = 0, std::uint32_t state = 0) {
  return {.key_down = true,
          .virtual_key = vk,
          .scan_code = 0,
          .character = character,
          .control_state = state};
}
// Built from down() so that a press and its release differ in key_down alone.
ConsoleKeyEvent up(std::uint16_t vk, char16_t character = 0, std::uint32_t state = 0) {
  ConsoleKeyEvent event = down(vk, character, state);
  event.key_down = false;
  return event;
}

// Takes an int so that the case tables can give plain numbers without a narrowing cast at each
// use.
Text ext(int scan_code) {
  return key::extended(static_cast<std::uint8_t>(scan_code));
}

// The key texts the reader gives for the events; dropped keys as empty texts, events that are
// no key press not at all.
std::vector<Text> read_all(const std::vector<ConsoleKeyEvent>& events) {
  // One reader serves the whole list, because an Alt number or the first half of a two-unit
  // character must be remembered from one event to the next.
  ConsoleKeyReader reader;
  std::vector<Text> keys;
  for (const ConsoleKeyEvent& event : events) {
    // The optional tells the two kinds of silence apart: nullopt adds nothing, while an empty text
    // is pushed as an entry. Testing the text for emptiness here would hide dropped keys from the
    // cases.
    if (std::optional<Text> key = reader.feed(event)) keys.push_back(*key);
  }
  return keys;
}

// The one key text the Linux build's decoder makes of a terminal's bytes (empty: dropped).
Text linux_key(const std::string& bytes) {
  KeyDecoder decoder(built_in_sequence_table(), HostCharset::of_locale_set(false));
  std::vector<Text> keys;
  auto keep = [&](const std::optional<Text>& key) {
    if (key) keys.push_back(*key);
  };
  for (char byte : bytes) keep(decoder.feed(static_cast<std::uint8_t>(byte)));
  // The Esc case sends a lone 0x1b, which could also begin a longer sequence such as that of the
  // Up key. The pause lets the decoder hand over what it still holds once no more bytes come.
  keep(decoder.pause());
  EXPECT_EQ(keys.size(), 1u) << "the terminal bytes are not one key";
  // The expectation above does not end the function, so an empty list must still give a value. No
  // case expects "?", so it cannot pass for a dropped key, whose text is empty.
  return keys.empty() ? Text{"?"} : keys.front();
}

// The key is the single expected text for both sides; an empty one says that both must drop the
// key, not that they report nothing.
struct SameKeyCase {
  const char* name;
  ConsoleKeyEvent event;
  std::string terminal_bytes;  // what an xterm sends for the same key
  Text key;                    // the text both give
};

// GoogleTest finds this overload by argument lookup and prints the case's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const SameKeyCase& c, std::ostream* out) {
  *out << c.name;
}

// The console's key always; the Linux decoder's where the C.UTF-8 locale is there to decode
// the terminal's bytes (not on Windows).
class SameKeyTest : public ::testing::TestWithParam<SameKeyCase> {
 protected:
  // As a fixture member it is built before each test body and destroyed after it, so the
  // process-wide locale is switched back between cases.
  testing::ScopedLocale utf8_{"C.UTF-8"};
};

TEST_P(SameKeyTest, GivesTheTextOfTheLinuxBuild) {
  const SameKeyCase& c = GetParam();
  // The list must hold exactly one text, so an event that the reader ignores fails even where the
  // expected key is empty.
  EXPECT_EQ(read_all({c.event}), std::vector<Text>{c.key});
  // Where the locale cannot be set, the bytes of a case such as EAcute could not be decoded as
  // UTF-8, so only the console half of the check runs.
  if (utf8_.taken()) {
    EXPECT_EQ(linux_key(c.terminal_bytes), c.key);
  }
}

// The function keys have consecutive virtual key codes, so kVkF(10) is kVkF1 + 9. It counts from
// 1, as the key caps do.
constexpr std::uint16_t kVkF(int n) {
  return static_cast<std::uint16_t>(kVkF1 + n - 1);
}
constexpr std::uint32_t kEnhanced = kEnhancedKey;

// Some literals are split, "\x1b" then "a", because a hexadecimal escape takes every hexadecimal
// digit that follows: "\x1ba" would be one escape, not Esc and a letter. "\x1bQ" needs no split.
// Ctrl2 builds its string by count, since a literal holding only NUL would convert to an empty
// string.
INSTANTIATE_TEST_SUITE_P(
    Keys, SameKeyTest,
    ::testing::Values(
        SameKeyCase{"F1", down(kVkF1), "\x1bOP", ext(59)},
        SameKeyCase{"F10", down(kVkF(10)), "\x1b[21~", ext(68)},
        SameKeyCase{"F11", down(kVkF(11)), "\x1b[23~", ext(133)},
        SameKeyCase{"F12", down(kVkF12), "\x1b[24~", ext(134)},
        SameKeyCase{"ShiftF1", down(kVkF1, 0, kShift), "\x1b[1;2P", ext(84)},
        SameKeyCase{"ShiftF12", down(kVkF12, 0, kShift), "\x1b[24;2~", ext(136)},
        SameKeyCase{"CtrlF3", down(kVkF(3), 0, kRightCtrlPressed), "\x1b[1;5R", ext(96)},
        SameKeyCase{"CtrlF11", down(kVkF(11), 0, kCtrl), "\x1b[23;5~", ext(137)},
        SameKeyCase{"AltF4", down(kVkF(4), 0, kAlt), "\x1b[1;3S", ext(107)},
        SameKeyCase{"AltF12", down(kVkF12, 0, kRightAltPressed), "\x1b[24;3~", ext(140)},
        SameKeyCase{"CtrlShiftF1Dropped", down(kVkF1, 0, kCtrl | kShift), "\x1b[1;6P", ""},
        SameKeyCase{"Up", down(kVkUp, 0, kEnhanced), "\x1b[A", ext(72)},
        SameKeyCase{"DownWithoutEnhancedFlag", down(kVkDown), "\x1b[B", ext(80)},
        SameKeyCase{"Left", down(kVkLeft, 0, kEnhanced), "\x1b[D", ext(75)},
        SameKeyCase{"Right", down(kVkRight, 0, kEnhanced), "\x1b[C", ext(77)},
        SameKeyCase{"Home", down(kVkHome, 0, kEnhanced), "\x1b[H", ext(71)},
        SameKeyCase{"End", down(kVkEnd, 0, kEnhanced), "\x1b[F", ext(79)},
        SameKeyCase{"PgUp", down(kVkPrior, 0, kEnhanced), "\x1b[5~", ext(73)},
        SameKeyCase{"PgDn", down(kVkNext, 0, kEnhanced), "\x1b[6~", ext(81)},
        SameKeyCase{"Ins", down(kVkInsert, 0, kEnhanced), "\x1b[2~", ext(82)},
        SameKeyCase{"Del", down(kVkDelete, 0, kEnhanced), "\x1b[3~", ext(83)},
        SameKeyCase{"CtrlLeft", down(kVkLeft, 0, kCtrl), "\x1b[1;5D", ext(115)},
        SameKeyCase{"CtrlRight", down(kVkRight, 0, kCtrl), "\x1b[1;5C", ext(116)},
        SameKeyCase{"CtrlHome", down(kVkHome, 0, kCtrl), "\x1b[1;5H", ext(119)},
        SameKeyCase{"CtrlEnd", down(kVkEnd, 0, kCtrl), "\x1b[1;5F", ext(117)},
        SameKeyCase{"CtrlPgUp", down(kVkPrior, 0, kCtrl), "\x1b[5;5~", ext(132)},
        SameKeyCase{"CtrlPgDn", down(kVkNext, 0, kCtrl), "\x1b[6;5~", ext(118)},
        SameKeyCase{"CtrlUpDropped", down(kVkUp, 0, kCtrl), "\x1b[1;5A", ""},
        SameKeyCase{"ShiftLeftDropped", down(kVkLeft, 0, kShift), "\x1b[1;2D", ""},
        SameKeyCase{"AltUpDropped", down(kVkUp, 0, kAlt | kEnhanced), "\x1b[1;3A", ""},
        SameKeyCase{"ShiftDelDropped", down(kVkDelete, 0, kShift), "\x1b[3;2~", ""},
        SameKeyCase{"ShiftTab", down(kVkTab, u'\t', kShift), "\x1b[Z", ext(15)},
        SameKeyCase{"Tab", down(kVkTab, u'\t'), "\t", "\t"},
        SameKeyCase{"Enter", down(kVkReturn, u'\r'), "\r", "\r"},
        SameKeyCase{"Backspace", down(kVkBack, u'\b'), "\x7f", "\b"},
        SameKeyCase{"Esc", down(kVkEscape, 0x1b), "\x1b", "\x1b"},
        SameKeyCase{"AltA", down('A', u'a', kAlt),
                    "\x1b"
                    "a",
                    ext(30)},
        SameKeyCase{"AltShiftQ", down('Q', u'Q', kAlt | kShift), "\x1bQ", ext(16)},
        SameKeyCase{"Alt1", down('1', u'1', kAlt),
                    "\x1b"
                    "1",
                    ext(120)},
        SameKeyCase{"Alt0", down('0', u'0', kAlt),
                    "\x1b"
                    "0",
                    ext(129)},
        SameKeyCase{"AltMinus", down(kVkOemMinus, u'-', kAlt), "\x1b-", ext(130)},
        SameKeyCase{"AltEquals", down(kVkOemPlus, u'=', kAlt), "\x1b=", ext(131)},
        SameKeyCase{"AltSemicolonDropped", down(0xba, u';', kAlt), "\x1b;", ""},
        SameKeyCase{"Letter", down('R', u'r'), "r", "r"},
        SameKeyCase{"ShiftedLetter", down('R', u'R', kShift), "R", "R"},
        SameKeyCase{"Digit", down('7', u'7'), "7", "7"},
        SameKeyCase{"Punctuation", down(0xc0, u'~', kShift), "~", "~"},
        SameKeyCase{"CtrlA", down('A', 1, kCtrl), "\x01", "\x01"},
        SameKeyCase{"CtrlC", down('C', 3, kRightCtrlPressed), "\x03", "\x03"},
        SameKeyCase{"CtrlShiftZ", down('Z', 0x1a, kCtrl | kShift), "\x1a", "\x1a"},
        SameKeyCase{"Ctrl2", down('2', 0, kCtrl), std::string(1, '\0'), ext(3)},
        SameKeyCase{"CtrlBackslash", down(0xdc, 0x1c, kCtrl), "\x1c", "\x1c"},
        SameKeyCase{"EAcute", down('E', u'\u00e9', kAltGr), "\xc3\xa9", "\x82"},
        SameKeyCase{"BoxDrawing", down(0, u'\u2500'), "\xe2\x94\x80", "\xc4"},
        SameKeyCase{"EuroHasNoByte", down('E', u'\u20ac', kAltGr), "\xe2\x82\xac", ext(255)},
        SameKeyCase{"ChineseHasNoByte", down(0, u'\u4e2d'), "\xe4\xb8\xad", ext(255)},
        SameKeyCase{"C1ControlDropped", down(0, u'\u0085'), "\xc2\x85", ""}),
    vornel::case_words::CaseName{});

// The texts are compared in order and in number, so an expected list of {} and one of {""} are
// different claims: no key press at all, against one dropped key.
struct EventsCase {
  const char* name;
  std::vector<ConsoleKeyEvent> events;
  std::vector<Text> keys;
};

void PrintTo(const EventsCase& c, std::ostream* out) {
  *out << c.name;
}

class ConsoleEventsTest : public ::testing::TestWithParam<EventsCase> {};

TEST_P(ConsoleEventsTest, GiveTheKeys) {
  EXPECT_EQ(read_all(GetParam().events), GetParam().keys);
}

// Plays a code typed on the numeric pad with Alt held: Alt goes down, each digit key goes down and
// up, and Alt is released last. The reported value is the character that the console puts in that
// release, or 0 when it gives none.
std::vector<ConsoleKeyEvent> alt_numpad(std::vector<std::uint16_t> digit_keys,
                                        char16_t reported = 0) {
  std::vector<ConsoleKeyEvent> events{down(kVkMenu, 0, kAlt)};
  for (std::uint16_t vk : digit_keys) {
    events.push_back(down(vk, 0, kAlt));
    events.push_back(up(vk, 0, kAlt));
  }
  // The release carries no Alt state, as the key is no longer held. The finished code comes out on
  // this event, so without it the digits would give no text.
  events.push_back(up(kVkMenu, reported));
  return events;
}

// The pad digits have consecutive codes too, here counted from 0.
constexpr std::uint16_t kPad(int digit) {
  return static_cast<std::uint16_t>(kVkNumpad0 + digit);
}

// With Alt held, the pad digits build a decimal number: 6 and 5 give 65, "A", and 3, 0, 0 give
// 300, which modulo 256 is 44, ",". With NumLock off, End, Down and PgUp stand for 1, 2 and 9, so
// the code is 129, "\x81". An enhanced Up is the separate cursor key, so it counts as a dropped
// key and not as a digit. Another key in between cancels the number: the release after Alt+A adds
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Events, ConsoleEventsTest,
    ::testing::Values(
        EventsCase{"KeyUpsAreNoKeys", {up('A', u'a'), up(kVkF1), up(kVkReturn, u'\r')}, {}},
        EventsCase{"ModifiersAloneAreNoKeys",
                   {down(kVkShift, 0, kShift), down(kVkControl, 0, kCtrl), down(kVkMenu, 0, kAlt),
                    down(kVkCapital, 0, kCapsLockOn), down(kVkLeftWin), down(0xa1, 0, kShift),
                    down(kVkNumLock, 0, kNumLockOn)},
                   {}},
        EventsCase{"EscapeWithoutCharacter", {down(kVkEscape)}, {"\x1b"}},
        EventsCase{"CtrlLetterWithoutCharacter", {down('K', 0, kCtrl)}, {"\x0b"}},
        EventsCase{"AltGrTypesItsCharacter", {down('Q', u'@', kAltGr)}, {"@"}},
        EventsCase{"CtrlEnterIsLineFeed", {down(kVkReturn, u'\n', kCtrl)}, {"\n"}},
        EventsCase{"CtrlBackspaceIsDelete", {down(kVkBack, 0x7f, kCtrl)}, {"\x7f"}},
        EventsCase{"CtrlPrtSc", {down(kVkSnapshot, 0, kCtrl)}, {ext(114)}},
        EventsCase{"KeysWithoutCodeDropped",
                   {down(kVkSnapshot), down(kVkF(13)), down(kVkF(24), 0, kShift), down(kVkPause),
                    down(0), down(kVkClear), down(kVkApps), down(kVkTab, 0, kCtrl)},
                   {"", "", "", "", "", "", "", ""}},
        // Ctrl-Break reaches the key source from the control handler, not from its key event.
        EventsCase{"CtrlBreakKeyEventDropped", {down(kVkCancel, 0, kCtrl)}, {""}},
        EventsCase{"NumpadDigitWithNumLock", {down(kPad(5), u'5', kNumLockOn)}, {"5"}},
        EventsCase{"NumpadCursorKeyWithoutNumLock", {down(kVkHome)}, {ext(71)}},
        EventsCase{"CharacterInTwoUnitsHasNoByte", {down(0, 0xd83d), down(0, 0xde00)}, {ext(255)}},
        EventsCase{"AltNumpadCode", alt_numpad({kPad(1), kPad(3), kPad(0)}, u'\u00e9'), {"\x82"}},
        EventsCase{"AltNumpadCodeNumLockOff", alt_numpad({kVkEnd, kVkDown, kVkPrior}), {"\x81"}},
        EventsCase{"AltNumpadCodeBelow128", alt_numpad({kPad(6), kPad(5)}), {"A"}},
        EventsCase{"AltNumpadCodeModulo256", alt_numpad({kPad(3), kPad(0), kPad(0)}), {","}},
        EventsCase{"AltNumpadZeroDropped", alt_numpad({kPad(0)}), {""}},
        EventsCase{"AltReleaseWithCharacterOfItsOwn", {up(kVkMenu, u'\u00e9')}, {"\x82"}},
        EventsCase{"AltAloneIsNoKey", alt_numpad({}), {}},
        EventsCase{"AltWithSeparateCursorKeyIsNoCode",
                   {down(kVkMenu, 0, kAlt), down(kVkUp, 0, kAlt | kEnhanced), up(kVkMenu)},
                   {""}},
        EventsCase{
            "AltNumpadCutShortByAnotherKey",
            {down(kVkMenu, 0, kAlt), down(kPad(1), 0, kAlt), down('A', u'a', kAlt), up(kVkMenu)},
            {ext(30)}}),
    vornel::case_words::CaseName{});

// Types the same 6 and 5 as AltNumpadCodeBelow128, where releasing Alt gives "A"; with a reset
// before the release, nothing may come out.
TEST(ConsoleKeyReaderTest, ResetForgetsTheNumberBeingTyped) {
  ConsoleKeyReader reader;
  (void)reader.feed(down(kVkMenu, 0, kAlt));
  (void)reader.feed(down(kPad(6), 0, kAlt));
  (void)reader.feed(down(kPad(5), 0, kAlt));
  reader.reset();
  // Expects nullopt rather than an empty text: after the reset the release counts as no key press,
  // not as a dropped key.
  EXPECT_EQ(reader.feed(up(kVkMenu)), std::nullopt);
}

// The keys that type nothing by themselves, which neither make a key text nor close a window
// of the program's own, against the keys that do.
TEST(ConsoleKeyTableTest, ModifierKeysAloneAreShiftCtrlAltTheLocksAndTheWindowsKeys) {
  // The list mixes general codes with left and right ones, such as kVkShift and kVkLeftShift,
  // since both kinds must be recognised.
  for (std::uint16_t vk : {kVkShift, kVkControl, kVkMenu, kVkCapital, kVkNumLock, kVkScroll,
                           kVkLeftWin, kVkRightWin, kVkLeftShift, kVkRightMenu}) {
    EXPECT_TRUE(is_modifier_key(vk)) << vk;
  }
  // Making no key text is not enough to be a modifier: Pause and Apps alone are dropped by the
  // reader with an empty text, yet must give false here.
  for (std::uint16_t vk : {kVkReturn, kVkEscape, kVkA, kVkF1, kVkApps, kVkPause, kVkTab}) {
    EXPECT_FALSE(is_modifier_key(vk)) << vk;
  }
}

}  // namespace
}  // namespace vornel
