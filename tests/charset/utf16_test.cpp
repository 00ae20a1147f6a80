// UTF-8 <-> UTF-16 by the program's own code, and the UTF-8 host character set that does not
// ask the locale: well-formed texts both ways, every kind of ill-formed input refused, unpaired
// surrogates replaced where a text must be kept, and input that arrives a byte at a time.
#include "services/charset/utf16.h"

#include <gtest/gtest.h>

#include <string>

#include "services/charset/host_charset.h"

namespace vornel {
namespace {

TEST(Utf16, WellFormedTextsConvertBothWays) {
  struct Case {
    std::string utf8;
    std::wstring utf16;
  };
  const Case cases[] = {
      {"", L""},
      {"NOTES2.DAT", L"NOTES2.DAT"},
      {"caf\xC3\xA9", {L'c', L'a', L'f', wchar_t{0xE9}}},                // two bytes
      {"\xE2\x95\x9A\xEF\xBF\xBD", {wchar_t{0x255A}, wchar_t{0xFFFD}}},  // three bytes
      {"\xF0\x9F\x98\x80", {wchar_t{0xD83D}, wchar_t{0xDE00}}},          // a pair
      {"\xF4\x8F\xBF\xBF", {wchar_t{0xDBFF}, wchar_t{0xDFFF}}},          // U+10FFFF
      {std::string("a\0b", 3), std::wstring({L'a', L'\0', L'b'})},       // NUL kept
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utf16_of_utf8(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(utf8_of_utf16(c.utf16), c.utf8) << c.utf8;
  }
}

TEST(Utf16, IllFormedUtf8IsRefused) {
  const std::string cases[] = {
      "\x80",              // a continuation byte alone
      "caf\xC3",           // cut short
      "\xE2\x82",          // cut short after two of three
      "\xC0\xAF",          // overlong '/'
      "\xC1\xBF",          // overlong
      "\xE0\x80\xAF",      // overlong in three bytes
      "\xF0\x8F\xBF\xBF",  // overlong in four bytes
      "\xED\xA0\x80",      // an encoded high surrogate
      "\xED\xBF\xBF",      // an encoded low surrogate
      "\xF4\x90\x80\x80",  // above U+10FFFF
      "\xF5\x80\x80\x80",  // no such first byte
      "\xFF",
      "\xC3\x28",  // a second byte that is no continuation
  };
  for (const std::string& bytes : cases) EXPECT_EQ(utf16_of_utf8(bytes), std::nullopt) << bytes;
}

TEST(Utf16, UnpairedSurrogatesAreRefused) {
  const std::wstring cases[] = {
      {L'a', wchar_t{0xD800}},                              // high at the end
      {wchar_t{0xD800}, L'b'},                              // high before no low
      {wchar_t{0xDC00}, L'c'},                              // low alone
      {wchar_t{0xDC00}, wchar_t{0xD800}},                   // in the wrong order
      {wchar_t{0xD800}, wchar_t{0xD83D}, wchar_t{0xDE00}},  // a high one, then a whole pair
  };
  for (const std::wstring& units : cases) EXPECT_EQ(utf8_of_utf16(units), std::nullopt);
}

// The UTF-8 set is the program's own: a test process runs in the C locale (nothing here sets
// another), whose multibyte functions know no UTF-8, and it gives the answers all the same.
class OwnUtf8Charset : public ::testing::Test {
 protected:
  HostCharset charset_ = HostCharset::utf8();
};

TEST_F(OwnUtf8Charset, CodePageTextsBecomeUtf8AndBackWithoutTheLocale) {
  struct Case {
    Text cp437;
    std::string utf8;
  };
  const Case cases[] = {
      {"PAF", "PAF"},
      {"caf\x82", "caf\xC3\xA9"},      // é
      {"M\x81ller", "M\xC3\xBCller"},  // ü
      {"\xE1", "\xC3\x9F"},            // ß
      {"\xC8", "\xE2\x95\x9A"},        // a box corner
  };
  for (const Case& c : cases) {
    EXPECT_EQ(charset_.to_host(c.cp437), c.utf8) << c.utf8;
    EXPECT_EQ(charset_.to_cp437(c.utf8), c.cp437) << c.utf8;
  }
  EXPECT_FALSE(charset_.passes_bytes());
  EXPECT_EQ(charset_.to_cp437("cafe\xCC\x81"), Text("caf\x82"));  // composed as with the locale
  EXPECT_EQ(charset_.to_cp437("caf\xE9"), std::nullopt);          // Latin-1 é is no UTF-8
  EXPECT_EQ(charset_.to_cp437("\xE2\x82\xAC"), std::nullopt);     // € is not in code page 437
  EXPECT_EQ(charset_.to_cp437("\xED\xA0\x80"), std::nullopt);     // an encoded surrogate
  EXPECT_EQ(charset_.encode(char32_t{0xD800}), std::nullopt);
}

TEST_F(OwnUtf8Charset, ReaderTakesOneByteAtATimeAndGivesBackTheByteThatCutACharacterShort) {
  HostCharacterReader reader(charset_);
  char32_t c = 0;
  using Step = HostCharacterReader::Step;
  EXPECT_EQ(reader.feed(0xE2, c), Step::kIncomplete);
  EXPECT_TRUE(reader.pending());
  EXPECT_EQ(reader.feed(0x82, c), Step::kIncomplete);
  EXPECT_EQ(reader.feed(0xAC, c), Step::kCharacter);
  EXPECT_EQ(c, U'\u20AC');
  EXPECT_FALSE(reader.pending());
  EXPECT_EQ(reader.feed(0xFF, c), Step::kInvalid);
  // 'a' cuts short the character begun by C3: invalid, and 'a' is then a character of its own.
  EXPECT_EQ(reader.feed(0xC3, c), Step::kIncomplete);
  EXPECT_EQ(reader.feed('a', c), Step::kInvalid);
  EXPECT_FALSE(reader.pending());
  EXPECT_EQ(reader.feed('a', c), Step::kCharacter);
  EXPECT_EQ(c, U'a');
  EXPECT_EQ(reader.feed(0xC3, c), Step::kIncomplete);
  reader.reset();
  EXPECT_FALSE(reader.pending());
  EXPECT_EQ(reader.feed(0x41, c), Step::kCharacter);
}

}  // namespace
}  // namespace vornel
