// Code page 437 texts against the host's character set: UTF-8, the C locale's plain bytes,
// decomposed letters, characters one set lacks, and input that arrives a byte at a time.
#include "services/charset/host_charset.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "services/charset/letter_case.h"
#include "tests/support/scoped_locale.h"

namespace vornel {
namespace {

// Runs a test in the C.UTF-8 locale and puts the locale back afterwards.
class Utf8Charset : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!utf8_.taken()) GTEST_SKIP() << "no C.UTF-8 locale";
    charset_.emplace(HostCharset::from_locale());
  }

  testing::ScopedLocale utf8_{"C.UTF-8"};
  std::optional<HostCharset> charset_;
};

TEST_F(Utf8Charset, CodePageTextsBecomeUtf8AndBack) {
  struct Case {
    Text cp437;
    std::string utf8;
  };
  const Case cases[] = {
      {"PAF", "PAF"},
      {"caf\x82", "caf\xC3\xA9"},  // é
      {"G\x82n\x82"
       "alogie",
       "G\xC3\xA9n\xC3\xA9"
       "alogie"},                      // Généalogie
      {"M\x81ller", "M\xC3\xBCller"},  // Müller
      {"\xE1", "\xC3\x9F"},            // ß
      {"\xC8", "\xE2\x95\x9A"},        // a box corner
  };
  for (const Case& c : cases) {
    EXPECT_EQ(charset_->to_host(c.cp437), c.utf8) << c.utf8;
    EXPECT_EQ(charset_->to_cp437(c.utf8), c.cp437) << c.utf8;
  }
  EXPECT_FALSE(charset_->passes_bytes());
}

TEST_F(Utf8Charset, DecomposedLettersEqualTheirComposedForm) {
  EXPECT_EQ(charset_->to_cp437("cafe\xCC\x81"), Text("caf\x82"));      // e + combining acute
  EXPECT_EQ(charset_->to_cp437("Mu\xCC\x88ller"), Text("M\x81ller"));  // u + combining diaeresis
  EXPECT_EQ(charset_->to_cp437("N\xCC\x83"), Text("\xA5"));            // N + combining tilde
  // An accent that forms no letter of code page 437 stays a character code page 437 lacks.
  EXPECT_EQ(charset_->to_cp437("x\xCC\x81"), std::nullopt);
}

TEST_F(Utf8Charset, BytesThatAreNoUtf8OrCharactersCodePage437LacksHaveNoText) {
  EXPECT_EQ(charset_->to_cp437("caf\xE9"), std::nullopt);       // Latin-1 é
  EXPECT_EQ(charset_->to_cp437("caf\xC3"), std::nullopt);       // cut short
  EXPECT_EQ(charset_->to_cp437("\xE2\x82\xAC"), std::nullopt);  // €
  EXPECT_EQ(charset_->characters_of("\xE2\x82\xAC"), std::u32string(1, U'\u20AC'));
}

TEST_F(Utf8Charset, ReaderTakesOneByteAtATime) {
  HostCharacterReader reader(*charset_);
  char32_t c = 0;
  EXPECT_EQ(reader.feed(0xE2, c), HostCharacterReader::Step::kIncomplete);
  EXPECT_TRUE(reader.pending());
  EXPECT_EQ(reader.feed(0x82, c), HostCharacterReader::Step::kIncomplete);
  EXPECT_EQ(reader.feed(0xAC, c), HostCharacterReader::Step::kCharacter);
  EXPECT_EQ(c, U'\u20AC');
  EXPECT_FALSE(reader.pending());
  EXPECT_EQ(reader.feed(0xFF, c), HostCharacterReader::Step::kInvalid);
  EXPECT_EQ(reader.feed('a', c), HostCharacterReader::Step::kCharacter);
  EXPECT_EQ(c, U'a');
}

TEST(CodePageBytes, PassUnchangedBothWays) {
  HostCharset bytes = HostCharset::code_page_bytes();
  const std::string all_high = "\x80\x82\xC8\xFF";
  EXPECT_EQ(bytes.to_host(all_high), all_high);
  EXPECT_EQ(bytes.to_cp437(all_high), all_high);
  HostCharacterReader reader(bytes);
  char32_t c = 0;
  EXPECT_EQ(reader.feed(0x82, c), HostCharacterReader::Step::kCharacter);
  EXPECT_EQ(c, U'\u00E9');
}

TEST(LetterCase, FoldsLatinLettersAndLeavesOthers) {
  struct Case {
    char32_t character;
    char32_t folded;
  };
  const Case cases[] = {{U'A', U'a'},           {U'z', U'z'},           {U'\u00C9', U'\u00E9'},
                        {U'\u00D6', U'\u00F6'}, {U'\u00D7', U'\u00D7'}, {U'\u00DF', U'\u00DF'},
                        {U'\u03A3', U'\u03C3'}, {U'1', U'1'},           {U'\u2550', U'\u2550'}};
  for (const Case& c : cases) EXPECT_EQ(fold_case(c.character), c.folded) << int(c.character);
}

TEST(ComposedLetters, ComposeOnlyAfterTheirBase) {
  EXPECT_EQ(compose_letters(U"e\u0301"), U"\u00E9");
  EXPECT_EQ(compose_letters(U"\u0301e"), U"\u0301e");
  EXPECT_EQ(compose_letters(U"e\u0301\u0301"), U"\u00E9\u0301");
}

}  // namespace
}  // namespace vornel
