// UTF-8 text for each kind of Windows output: the console's UTF-16, a file's UTF-8, code page
// 437 bytes with "?" for what the code page lacks; ill-formed bytes read as "?", and a
// character cut short between two writes kept for the next one; every line end CR LF.
#include "services/platform/win32/console_text.h"

#include <gtest/gtest.h>

#include <string>

namespace vornel {
namespace {

struct OutputCase {
  const char* name;
  std::string utf8;
  std::wstring console;
  std::string file;
  std::string code_page;
};

class ConsoleTextOutputs : public ::testing::TestWithParam<OutputCase> {};

TEST_P(ConsoleTextOutputs, EachOutputGetsTheTextItTakes) {
  const OutputCase& c = GetParam();
  const ConsoleCharacters read = console_characters_of(c.utf8, true);
  EXPECT_EQ(read.bytes_read, c.utf8.size());
  EXPECT_EQ(console_units_of(read.characters), c.console);
  EXPECT_EQ(file_text_of(read.characters), c.file);
  EXPECT_EQ(code_page_bytes_of(read.characters), c.code_page);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConsoleTextOutputs,
    ::testing::Values(OutputCase{"PlainLinesPassUnchanged", "Folder: Z:\\PAF\r\n\tIndividuals: 3\n",
                                 L"Folder: Z:\\PAF\r\n\tIndividuals: 3\n",
                                 "Folder: Z:\\PAF\r\n\tIndividuals: 3\n",
                                 "Folder: Z:\\PAF\r\n\tIndividuals: 3\n"},
                      // The letters of code page 437 go back to their own bytes.
                      OutputCase{"LettersOfTheCodePage", "M\xC3\xBCller \xC2\xA2\xE2\x95\x90",
                                 L"M\u00FCller \u00A2\u2550", "M\xC3\xBCller \xC2\xA2\xE2\x95\x90",
                                 "M\x81ller \x9B\xCD"},
                      OutputCase{"CyrillicFolder", "Z:\\\xD0\x93\xD0\xB5\xD0\xBD",
                                 L"Z:\\\u0413\u0435\u043D", "Z:\\\xD0\x93\xD0\xB5\xD0\xBD",
                                 "Z:\\???"},
                      OutputCase{"ChineseFolder", "\xE5\xAE\xB6\xE8\xB0\xB1\\", L"\u5BB6\u8C31\\",
                                 "\xE5\xAE\xB6\xE8\xB0\xB1\\", "??\\"},
                      OutputCase{"BeyondTheBasicPlane", "a\xF0\x9F\x98\x80z", L"a\xD83D\xDE00z",
                                 "a\xF0\x9F\x98\x80z", "a?z"},
                      // A control code shows as its glyph, as the console showed the byte before;
                      // the bytes keep it.
                      OutputCase{"ControlCodesAsTheirGlyphs", std::string("\x01\x1B\x7F", 3),
                                 L"\u263A\u2190\u2302", "\xE2\x98\xBA\xE2\x86\x90\xE2\x8C\x82",
                                 std::string("\x01\x1B\x7F", 3)},
                      OutputCase{"NulByteAsABlank", std::string("a\0b", 3), L"a b", "a b",
                                 std::string("a\0b", 3)},
                      // Bytes that are no UTF-8: each ill-formed piece is one "?", and a byte that
                      // cuts a character short is read again on its own.
                      OutputCase{"IllFormedBytes",
                                 "\xFF"
                                 "a\xC3"
                                 "b\xE5\xAE"
                                 "\xC3\xA9",
                                 L"?a?b?\u00E9", "?a?b?\xC3\xA9", "?a?b?\x82"},
                      OutputCase{"CutShortAtTheEnd", "ab\xE5\xAE", L"ab?", "ab?", "ab?"}),
    [](const ::testing::TestParamInfo<OutputCase>& each) { return std::string(each.param.name); });

// A report's lines end in LF inside the program; a Windows text file's end in CR LF.
struct LineEndCase {
  const char* name;
  std::u32string characters;
  char32_t previous;
  std::u32string expected;
};

class WindowsLineEnds : public ::testing::TestWithParam<LineEndCase> {};

TEST_P(WindowsLineEnds, EachLineEndsInOneCarriageReturnAndLineFeed) {
  const LineEndCase& c = GetParam();
  EXPECT_EQ(with_windows_line_ends(c.characters, c.previous), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowsLineEnds,
    ::testing::Values(LineEndCase{"LineFeedsAloneGetACarriageReturn", U"a\nb\n", 0, U"a\r\nb\r\n"},
                      LineEndCase{"PairsStayPairs", U"a\r\nb\r\n", 0, U"a\r\nb\r\n"},
                      LineEndCase{"ALineFeedFirstAfterACarriageReturnWrittenBefore", U"\nb", U'\r',
                                  U"\nb"},
                      LineEndCase{"ALineFeedFirstAfterOtherText", U"\nb", U'a', U"\r\nb"},
                      LineEndCase{"EmptyLines", U"\n\n", 0, U"\r\n\r\n"},
                      LineEndCase{"ACarriageReturnAloneStaysAlone", U"a\rb", 0, U"a\rb"},
                      LineEndCase{"NoText", U"", U'\r', U""}),
    [](const ::testing::TestParamInfo<LineEndCase>& each) { return std::string(each.param.name); });

TEST(ConsoleTextPieces, ACharacterCutShortWaitsForTheRestOfItsBytes) {
  const std::string text = "Z:\\\xE5\xAE\xB6\xE8\xB0\xB1";
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    const std::string first = text.substr(0, cut);
    const ConsoleCharacters read = console_characters_of(first, false);
    const std::string rest = first.substr(read.bytes_read) + text.substr(cut);
    const ConsoleCharacters read_rest = console_characters_of(rest, true);
    EXPECT_EQ(console_units_of(read.characters) + console_units_of(read_rest.characters),
              L"Z:\\\u5BB6\u8C31")
        << "cut after byte " << cut;
  }
}

}  // namespace
}  // namespace vornel
