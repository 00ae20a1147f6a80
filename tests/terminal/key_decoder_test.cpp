// The key decoder: terminal byte sequences, with and without a pause of the escape delay after
// them, and the key texts they give, with characters in UTF-8, in Latin-1 and in the C locale's
// plain bytes. Dropped keys give nothing; nothing may stay pending.
#include "services/keys/key_decoder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "services/model/key_codes.h"
#include "tests/terminal/test_locales.h"

namespace vornel {
namespace {

// Runs tables of byte strings through a KeyDecoder and compares the key texts that come out. Each
// parameterised suite differs only in how it builds the decoder: which sequence table and which
// character set. decode() then feeds the case's bytes, and the test checks both the texts and that
// the decoder holds nothing back. Suites that depend on a locale must take it before
// HostCharset::from_locale() is called, since that call reads the locale in force. The plain tests
// at the end call feed() directly to see the result of single bytes, which decode() hides.
Text ext(int scan_code) {
  return key::extended(static_cast<std::uint8_t>(scan_code));
}

// One row of a table. A bytes literal converts to std::string only up to its first NUL, so a NUL
// byte has to be given as std::string(1, '\0'). The same holds for the expected texts, which is
// why those that begin with NUL are made with ext(). An empty keys list means that the input must
// give no key at all.
struct DecodeCase {
  const char* name;
  std::string bytes;
  bool pause;  // the escape delay passes after the bytes
  std::vector<Text> keys;
};

// gtest finds this by argument-dependent lookup and uses it to print the parameter. Without it a
// failure would show the struct as a raw byte dump.
void PrintTo(const DecodeCase& c, std::ostream* out) {
  *out << c.name;
}

// Collects every key text that the bytes give, in order. Bytes left incomplete at the end do not
// show in the result, so callers also check pending().
std::vector<Text> decode(KeyDecoder& decoder, const DecodeCase& c) {
  std::vector<Text> keys;
  // No value and an empty text both count as no key here. The second key has to be fetched after
  // every call because one byte can complete two: after ESC ESC the decoder must still wait, as a
  // sequence may follow, so in ESC ESC a it is the final a that gives both ESC and Alt-A.
  auto keep = [&](const std::optional<Text>& key) {
    if (key && !key->empty()) keys.push_back(*key);
    std::optional<Text> second = decoder.take_second();
    if (second && !second->empty()) keys.push_back(*second);
  };
  for (char byte : c.bytes) keep(decoder.feed(static_cast<std::uint8_t>(byte)));
  // The delay is only announced to the decoder, once and after the last byte, so the tests never
  // sleep. It settles what a prefix meant: ESC O is Alt-Shift-O (scan code 24) after the pause,
  // but the start of F1 if P comes instead.
  if (c.pause) keep(decoder.pause());
  return keys;
}

// gtest accepts only letters, digits and underscores in these names, and each must be unique
// within its suite. A new case has to keep to that.
std::string case_name(const ::testing::TestParamInfo<DecodeCase>& tested) {
  return tested.param.name;
}

// A well-formed character that the code page lacks still counts as a key press, so the euro sign
// (e2 82 ac) expects this text. Malformed bytes, and such a character typed with Alt, expect
// nothing.
const Text kWithoutByte = key::extended(key::kCharacterWithoutByte);

// Decodes in a UTF-8 locale, the usual one.
class BuiltInDecodeTest : public ::testing::TestWithParam<DecodeCase> {
 protected:
  // A skip in SetUp also keeps the test body from running, so a host without this locale reports
  // skipped cases, not wrong characters.
  void SetUp() override {
    if (!utf8_.taken()) GTEST_SKIP() << "no C.UTF-8 locale";
  }
  // As a member it is constructed before SetUp and lives until the test object is destroyed, so
  // the locale is in force when the body builds its decoder. Without the leading colons, testing
  // here is vornel::testing, not gtest's namespace.
  testing::ScopedLocale utf8_{"C.UTF-8"};
};

TEST_P(BuiltInDecodeTest, GivesTheKeyTexts) {
  KeyDecoder decoder(built_in_sequence_table(), HostCharset::from_locale());
  EXPECT_EQ(decode(decoder, GetParam()), GetParam().keys);
  // A byte still held would be joined to the next key typed, so matching key texts alone are not
  // enough.
  EXPECT_FALSE(decoder.pending());
}

// A sequence of 103 bytes: ESC [, a hundred digits and the final m. Its case adds an a and expects
// only that a; a decoder that gave up partway would let the remaining digits through as typed
// keys.
const std::string kLongJunk = "\x1b[" + std::string(100, '1') + "m";

// Some literals are split because a hex escape takes in all the hex digits after it: "\x1ba" would
// be the single escape 1ba, not ESC and a. Letters such as Q or O are no hex digits and need no
// split. A case for a dropped or broken sequence often ends with an ordinary letter, which shows
// that decoding resumes at the right byte: ESC [ 9 9 x a must give only a, with neither the digits
// nor the x leaking out.
INSTANTIATE_TEST_SUITE_P(
    Keys, BuiltInDecodeTest,
    ::testing::Values(
        DecodeCase{"F1Ss3", "\x1bOP", false, {ext(59)}},
        DecodeCase{"F1Vt", "\x1b[11~", false, {ext(59)}},
        DecodeCase{"F1LinuxConsole", "\x1b[[A", false, {ext(59)}},
        DecodeCase{"ShiftF1", "\x1b[1;2P", false, {ext(84)}},
        DecodeCase{"CtrlF1", "\x1b[1;5P", false, {ext(94)}},
        DecodeCase{"AltF1", "\x1b[1;3P", false, {ext(104)}},
        DecodeCase{"ShiftF5", "\x1b[15;2~", false, {ext(88)}},
        DecodeCase{"F10", "\x1b[21~", false, {ext(68)}},
        DecodeCase{"F11", "\x1b[23~", false, {ext(133)}},
        DecodeCase{"F12", "\x1b[24~", false, {ext(134)}},
        DecodeCase{"ShiftF11", "\x1b[23;2~", false, {ext(135)}},
        DecodeCase{"CtrlF12", "\x1b[24;5~", false, {ext(138)}},
        DecodeCase{"AltF12", "\x1b[24;3~", false, {ext(140)}},
        DecodeCase{"UpCsi", "\x1b[A", false, {ext(72)}},
        DecodeCase{"UpSs3", "\x1bOA", false, {ext(72)}},
        DecodeCase{"DownSs3", "\x1bOB", false, {ext(80)}},
        DecodeCase{"LeftCsi", "\x1b[D", false, {ext(75)}},
        DecodeCase{"RightSs3", "\x1bOC", false, {ext(77)}},
        DecodeCase{"CtrlLeft", "\x1b[1;5D", false, {ext(115)}},
        DecodeCase{"CtrlRight", "\x1b[1;5C", false, {ext(116)}},
        DecodeCase{"CtrlHome", "\x1b[1;5H", false, {ext(119)}},
        DecodeCase{"CtrlEnd", "\x1b[1;5F", false, {ext(117)}},
        DecodeCase{"CtrlPgUp", "\x1b[5;5~", false, {ext(132)}},
        DecodeCase{"CtrlPgDn", "\x1b[6;5~", false, {ext(118)}},
        DecodeCase{
            "HomeForms", "\x1b[1~\x1b[H\x1bOH\x1b[7~", false, {ext(71), ext(71), ext(71), ext(71)}},
        DecodeCase{"EndPgUpPgDnInsDel",
                   "\x1b[4~\x1b[5~\x1b[6~\x1b[2~\x1b[3~",
                   false,
                   {ext(79), ext(73), ext(81), ext(82), ext(83)}},
        DecodeCase{"ShiftTab", "\x1b[Z", false, {ext(15)}},
        DecodeCase{"KeypadInApplicationMode", "\x1bOq\x1bOk\x1bOM", false, {"1", "+", "\r"}},
        DecodeCase{"ShiftLeftDropped", "\x1b[1;2D", false, {}},
        DecodeCase{"AltUpDropped", "\x1b[1;3A", false, {}},
        DecodeCase{"CtrlShiftLeftDropped", "\x1b[1;6D", false, {}},
        DecodeCase{"AltLowerA",
                   "\x1b"
                   "a",
                   false,
                   {ext(30)}},
        DecodeCase{"AltUpperQ", "\x1bQ", false, {ext(16)}},
        DecodeCase{"AltDigits",
                   "\x1b"
                   "1\x1b"
                   "9\x1b"
                   "0",
                   false,
                   {ext(120), ext(128), ext(129)}},
        DecodeCase{"AltMinusEquals", "\x1b-\x1b=", false, {ext(130), ext(131)}},
        DecodeCase{"AltShiftOAfterTheDelay", "\x1bO", true, {ext(24)}},
        DecodeCase{"AltBracketAfterTheDelayDropped", "\x1b[", true, {}},
        DecodeCase{"AltPunctuationDropped", "\x1b,x", false, {"x"}},
        DecodeCase{"AltEnterDropped", "\x1b\r", false, {}},
        DecodeCase{"LoneEscAfterTheDelay", "\x1b", true, {"\x1b"}},
        DecodeCase{"TwoEscs", "\x1b\x1b", true, {"\x1b", "\x1b"}},
        // ESC before a whole sequence is Alt with its key, as rxvt sends Alt.
        DecodeCase{"EscBeforeF1IsAltF1", "\x1b\x1b[11~", false, {ext(104)}},
        DecodeCase{"EscBeforeF12IsAltF12", "\x1b\x1bOP\x1b\x1b[24~", false, {ext(104), ext(140)}},
        DecodeCase{"EscBeforeAnArrowIsAltUpDropped", "\x1b\x1b[A", false, {}},
        DecodeCase{"EscBeforeShiftF3Dropped", "\x1b\x1b[25~", false, {}},
        DecodeCase{"EscEscThenALetterIsEscAndAltA",
                   "\x1b\x1b"
                   "a",
                   false,
                   {"\x1b", ext(30)}},
        DecodeCase{"ThreeEscsThenF1", "\x1b\x1b\x1b[11~", false, {"\x1b", ext(104)}},
        DecodeCase{"EscEscOAfterTheDelay", "\x1b\x1bO", true, {"\x1b", ext(24)}},
        DecodeCase{"EscBeforeAnUnknownSequenceDropped",
                   "\x1b\x1b[99x"
                   "c",
                   false,
                   {"c"}},
        // rxvt's own sequences.
        DecodeCase{"RxvtShiftF3ToF10",
                   "\x1b[25~\x1b[26~\x1b[28~\x1b[29~\x1b[31~\x1b[32~\x1b[33~\x1b[34~",
                   false,
                   {ext(86), ext(87), ext(88), ext(89), ext(90), ext(91), ext(92), ext(93)}},
        DecodeCase{"RxvtShiftF11F12", "\x1b[23$\x1b[24$", false, {ext(135), ext(136)}},
        DecodeCase{"RxvtCtrlF1F5F10F11F12",
                   "\x1b[11^\x1b[15^\x1b[21^\x1b[23^\x1b[24^",
                   false,
                   {ext(94), ext(98), ext(103), ext(137), ext(138)}},
        DecodeCase{"RxvtCtrlShiftFunctionKeysDropped",
                   "\x1b[23@\x1b[25^\x1b[34@"
                   "d",
                   false,
                   {"d"}},
        DecodeCase{"RxvtHomeEndPagesWithCtrl",
                   "\x1b[7~\x1b[8~\x1b[7^\x1b[8^\x1b[5^\x1b[6^",
                   false,
                   {ext(71), ext(79), ext(119), ext(117), ext(132), ext(118)}},
        DecodeCase{"RxvtCtrlAndShiftArrows",
                   "\x1bOd\x1bOc\x1bOa\x1b[b\x1b[7$\x1b[3$\x1b[3^"
                   "e",
                   false,
                   {ext(115), ext(116), "e"}},
        DecodeCase{"BackspaceAsDelete", "\x7f", false, {"\x08"}},
        DecodeCase{"BackspaceAsCtrlH", "\x08", false, {"\x08"}},
        DecodeCase{"EnterAndCtrlJ", "\r\n", false, {"\r", "\n"}},
        DecodeCase{"CtrlLettersAndTab",
                   "\x03\x01\x1a\t\x1c\x1d",
                   false,
                   {"\x03", "\x01", "\x1a", "\t", "\x1c", "\x1d"}},
        DecodeCase{"CtrlTwoSendsNul", std::string(1, '\0'), false, {ext(3)}},
        DecodeCase{"Printable", "a Z~", false, {"a", " ", "Z", "~"}},
        DecodeCase{"Utf8EAcute", "\xc3\xa9", false, {"\x82"}},
        DecodeCase{"Utf8BoxDrawing", "\xe2\x94\x80", false, {"\xc4"}},
        DecodeCase{"Utf8EuroHasNoByte", "\xe2\x82\xac", false, {kWithoutByte}},
        DecodeCase{"Utf8ChineseHasNoByte", "\xe4\xb8\xad", false, {kWithoutByte}},
        DecodeCase{"Utf8EmojiHasNoByte", "\xf0\x9f\x98\x80", false, {kWithoutByte}},
        DecodeCase{
            "Utf8PictureGlyphOfAControlCodeHasNoByte", "\xe2\x99\xaa", false, {kWithoutByte}},
        DecodeCase{"Utf8ControlCodeOfTheUpperHalfDropped", "\xc2\x9b", false, {}},
        DecodeCase{"InvalidLeadBytesDropped", "\xff\x80\xc0\xaf", false, {}},
        DecodeCase{"OverlongDropped", "\xe0\x80\xaf", false, {}},
        DecodeCase{"SurrogateDropped", "\xed\xa0\x80", false, {}},
        DecodeCase{"TruncatedUtf8ThenAscii",
                   "\xc3"
                   "a",
                   false,
                   {"a"}},
        DecodeCase{"TruncatedUtf8AtTheDelay", "\xc3", true, {}},
        DecodeCase{"AltWithUtf8Dropped", "\x1b\xc3\xa9", false, {}},
        DecodeCase{"AltWithACharacterWithoutByteDropped", "\x1b\xe2\x82\xac", false, {}},
        DecodeCase{"EscBreaksACharacter", "\xe2\x82\x1b[A", false, {ext(72)}},
        DecodeCase{"LeadByteBreaksACharacter", "\xe2\xc3\xa9", false, {"\x82"}},
        DecodeCase{"UnknownCsiReadWhole",
                   "\x1b[99x"
                   "a",
                   false,
                   {"a"}},
        DecodeCase{"UnknownSs3ReadWhole",
                   "\x1bOZ"
                   "b",
                   false,
                   {"b"}},
        DecodeCase{"ControlByteBreaksASequence", "\x1b[1\x01", false, {"\x01"}},
        DecodeCase{"Utf8BreaksASequence", "\x1b[\xc3\xa9", false, {"\x82"}},
        DecodeCase{"OverlongSequenceReadWhole", kLongJunk + "a", false, {"a"}}),
    case_name);

// Keys that only the terminal description knows, and single-byte capabilities left to the
// byte rules.
class TerminfoDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

// No character set is passed, which does not matter here: all the cases use bytes below 0x80.
TEST_P(TerminfoDecodeTest, GivesTheKeyTexts) {
  // The kf13 entry contradicts the built-in table on purpose of the check: ESC [ 25 ~ is Shift-F3
  // (86) there, but with this description it must be Shift-F1 (84), so the description wins. The
  // one-byte kcub1 must not win in the same way, or Backspace would turn into the Left key.
  const std::map<std::string, std::string> terminal = {
      {"kcbt", "\x1b\t"}, {"kf13", "\x1b[25~"}, {"kLFT5", "\x1bOd"}, {"kcub1", "\x08"}};
  // The return type is spelled out because the two returns have different types. Names missing
  // from the map give no value, as a capability does that a terminal lacks.
  KeyDecoder decoder(build_sequence_table([&](const char* name) -> std::optional<std::string> {
    auto found = terminal.find(name);
    if (found == terminal.end()) return std::nullopt;
    return found->second;
  }));
  EXPECT_EQ(decode(decoder, GetParam()), GetParam().keys);
  EXPECT_FALSE(decoder.pending());
}

// The last case uses a sequence that the map does not hold, which shows that the description adds
// to the built-in keys and does not replace them.
INSTANTIATE_TEST_SUITE_P(
    Keys, TerminfoDecodeTest,
    ::testing::Values(DecodeCase{"ShiftTabAsEscTab", "\x1b\t", false, {ext(15)}},
                      DecodeCase{"ShiftF1AsF13", "\x1b[25~", false, {ext(84)}},
                      DecodeCase{"CtrlLeftRxvt", "\x1bOd", false, {ext(115)}},
                      DecodeCase{"SingleByteCapabilityIgnored", "\x08", false, {"\x08"}},
                      DecodeCase{"BuiltInsRemain", "\x1b[1;5D", false, {ext(115)}}),
    case_name);

// A description that numbers the shifted function keys as rxvt and the Linux console do: kf13
// is Shift-F3, kf21 Shift-F11, kf23 Ctrl-F1; kf49 is no key. The sequences are made up so that
// only the description can name them.
class ShiftedNumberingDecodeTest : public ::testing::TestWithParam<DecodeCase> {};

// With this numbering kf13 to kf20 are Shift with the number less 10 (13 is F3, 20 is F10), and
// kf21 is Shift-F11. Ctrl starts at kf23, the number less 22, so kf34 is Ctrl-F12.
TEST_P(ShiftedNumberingDecodeTest, GivesTheKeyTexts) {
  const std::map<std::string, std::string> terminal = {
      {"kf11", "\x1b[90~"}, {"kf12", "\x1b[91~"}, {"kf13", "\x1b[92~"}, {"kf20", "\x1b[93~"},
      {"kf21", "\x1b[94~"}, {"kf23", "\x1b[95~"}, {"kf34", "\x1b[96~"}, {"kf49", "\x1b[97~"}};
  KeyDecoder decoder(build_sequence_table(
      [&](const char* name) -> std::optional<std::string> {
        auto found = terminal.find(name);
        if (found == terminal.end()) return std::nullopt;
        return found->second;
      },
      KeyNumbering::kShiftedToF11));
  EXPECT_EQ(decode(decoder, GetParam()), GetParam().keys);
  EXPECT_FALSE(decoder.pending());
}

// The kf49 sequence is in the description but must end like an unknown one: read whole and
// dropped, with no digits left over as keys.
INSTANTIATE_TEST_SUITE_P(
    Keys, ShiftedNumberingDecodeTest,
    ::testing::Values(
        DecodeCase{"F11F12", "\x1b[90~\x1b[91~", false, {ext(133), ext(134)}},
        DecodeCase{"ShiftF3AndShiftF10", "\x1b[92~\x1b[93~", false, {ext(86), ext(93)}},
        DecodeCase{"ShiftF11", "\x1b[94~", false, {ext(135)}},
        DecodeCase{"CtrlF1AndCtrlF12", "\x1b[95~\x1b[96~", false, {ext(94), ext(138)}},
        DecodeCase{"NoAltNumbers", "\x1b[97~", false, {}}),
    case_name);

// The choice matters because one capability names different keys: kf13 is Shift-F1 (84) in the
// xterm numbering and Shift-F3 (86) in the other. The name is added to each message, since the
// loops would otherwise not tell which terminal failed.
TEST(KeyNumberingTest, RxvtAndTheLinuxConsoleShiftToF11) {
  for (const char* name : {"rxvt", "rxvt-unicode", "rxvt-unicode-256color", "linux"}) {
    EXPECT_EQ(key_numbering_of(name), KeyNumbering::kShiftedToF11) << name;
  }
  for (const char* name :
       {"xterm", "xterm-256color", "st-256color", "tmux-256color", "screen", ""}) {
    EXPECT_EQ(key_numbering_of(name), KeyNumbering::kXterm) << name;
  }
}

// A Latin-1 terminal sends each character as one byte.
class Latin1DecodeTest : public ::testing::TestWithParam<DecodeCase> {
 protected:
  // gtest calls this once before the suite's first case and the teardown once after its last, so
  // all the cases share one Latin1Locale. The cases only read it.
  static void SetUpTestSuite() { latin1_ = new testing::Latin1Locale; }
  static void TearDownTestSuite() { delete latin1_; }
  static testing::Latin1Locale* latin1_;
};
// A static member that is not inline needs this definition outside the class. It stays null until
// the suite's set-up runs.
testing::Latin1Locale* Latin1DecodeTest::latin1_ = nullptr;

// The locale is a local here, not a fixture member, because it needs the path from the shared
// object and must not be taken before built() has been checked. It is declared ahead of the
// decoder so that from_locale() sees it.
TEST_P(Latin1DecodeTest, GivesTheKeyTexts) {
  if (!latin1_->built()) GTEST_SKIP() << "localedef cannot build " << latin1_->kName;
  testing::ScopedLocale locale(testing::Latin1Locale::kName, latin1_->path());
  // A host that cannot build the locale is a reason to skip, but one that was built and cannot be
  // taken is a failure.
  ASSERT_TRUE(locale.taken());
  KeyDecoder decoder(built_in_sequence_table(), HostCharset::from_locale());
  EXPECT_EQ(decode(decoder, GetParam()), GetParam().keys);
  EXPECT_FALSE(decoder.pending());
}

// Input bytes are Latin-1 and expected bytes are code page 437, so the same number can mean
// different characters: a4 as input is the currency sign, which has no byte, while a4 as output is
// the n with tilde, sent as f1. The pair c3 a9, one character in UTF-8, is two here, and neither
// has a byte.
INSTANTIATE_TEST_SUITE_P(
    Keys, Latin1DecodeTest,
    ::testing::Values(
        DecodeCase{"EAcute", "\xe9", false, {"\x82"}},
        DecodeCase{"Letters", "\xc7\xfc\xe2\xf1", false, {"\x80", "\x81", "\x83", "\xa4"}},
        DecodeCase{"SignsAndSpaces", "\xa3\xbd\xa0", false, {"\x9c", "\xab", "\xff"}},
        DecodeCase{"CurrencySignHasNoByte", "\xa4", false, {kWithoutByte}},
        DecodeCase{"ControlCodesOfTheUpperHalfDropped", "\x80\x9b", false, {}},
        DecodeCase{"AltWithALetterDropped", "\x1b\xe9", false, {}},
        DecodeCase{"Utf8ComesAsTwoCharacters", "\xc3\xa9", false, {kWithoutByte, kWithoutByte}},
        DecodeCase{"SequencesAsEverywhere", "\x1b[A\x1bOP", false, {ext(72), ext(59)}}),
    case_name);

// In the C locale the host names no set: bytes pass as code page 437.
TEST(KeyDecoderTest, TheCLocalePassesEveryByteAsItsCodePageByte) {
  testing::ScopedLocale c_locale("C");
  ASSERT_TRUE(c_locale.taken());
  KeyDecoder decoder(built_in_sequence_table(), HostCharset::from_locale());
  // The counter is an int because an 8-bit one would wrap from ff to 0 and the loop would not end.
  // Each call must return its key at once; a byte held back gives no value, which does not equal
  // any text.
  for (int byte = 0x80; byte <= 0xff; ++byte) {
    EXPECT_EQ(decoder.feed(static_cast<std::uint8_t>(byte)), Text(1, static_cast<char>(byte)))
        << byte;
  }
  // In UTF-8 this byte would open a two-byte character. Fed last, with nothing after it, it would
  // leave the decoder pending if it were taken for a lead byte.
  EXPECT_EQ(decoder.feed(0xc3), Text("\xc3"));
  EXPECT_FALSE(decoder.pending());
}

// Checks the waiting state byte by byte. ESC and [ must each return no value at all, which is
// stricter than decode(), where an empty text would pass as well.
TEST(KeyDecoderTest, EscWaitsForTheDelayAndResetForgetsIt) {
  KeyDecoder decoder(built_in_sequence_table());
  EXPECT_FALSE(decoder.feed(0x1b).has_value());
  EXPECT_TRUE(decoder.pending());
  EXPECT_FALSE(decoder.feed('[').has_value());
  decoder.reset();
  EXPECT_FALSE(decoder.pending());
  // Without the reset this A would complete ESC [ A and give the Up key (72). The plain letter
  // shows that both earlier bytes are forgotten.
  EXPECT_EQ(decoder.feed('A'), Text("A"));
}

}  // namespace
}  // namespace vornel
