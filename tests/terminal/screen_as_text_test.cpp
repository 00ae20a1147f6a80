// The last screen as text, and the glyphs shown where the locale has no Unicode.
#include "services/platform/curses/screen_as_text.h"

#include <gtest/gtest.h>

#include "services/platform/curses/curses_glyphs.h"
#include "tests/terminal/test_locales.h"

namespace vornel {
namespace {

// Row 1 mixes plain letters with bytes 0x01, 0xc4 and 0x82, row 2 stays blank and row 3 is filled
// at its right edge, so one screen tests glyph conversion, trimming and inner blank rows in every
// encoding.
ScreenModel sample_screen() {
  ScreenModel screen;
  screen.move_cursor(1, 1);
  // The three spaces at the end must not appear in any expected text.
  screen.put_bytes("Hi \x01\xc4\x82   ");
  // Starting at column 78 leaves 77 blanks before the word, and these are kept because only the
  // end of a row is trimmed.
  screen.move_cursor(3, 78);
  screen.put_bytes("end");  // ends in column 80
  return screen;
}

TEST(ScreenTextTest, RowsAreTrimmedAndBlankRowsAtTheEndLeftOut) {
  EXPECT_EQ(screen_as_text(sample_screen(), TextEncoding::kUtf8),
            "Hi \u263a\u2500\u00e9\n\n" + std::string(77, ' ') + "end\n");
}

TEST(ScreenTextTest, AsciiUsesTheStandIns) {
  EXPECT_EQ(screen_as_text(sample_screen(), TextEncoding::kAscii),
            "Hi ?-?\n\n" + std::string(77, ' ') + "end\n");
}

// In an 8-bit locale each glyph its character set holds is shown as itself (e with an acute
// accent in Latin-1), the stand-in only for those it lacks (box drawing, the smiling face).
TEST(ScreenTextTest, ALatin1LocaleShowsTheLettersItHas) {
  // Declared before the scoped locale, so it is destroyed after it.
  testing::Latin1Locale latin1;
  if (!latin1.built()) GTEST_SKIP() << "localedef cannot build " << latin1.kName;
  testing::ScopedLocale locale(testing::Latin1Locale::kName, latin1.path());
  ASSERT_TRUE(locale.taken());
  EXPECT_EQ(screen_as_text(sample_screen(), TextEncoding::kLocale),
            "Hi ?-\xe9\n\n" + std::string(77, ' ') + "end\n");
  // A byte the locale can show gives its wide character; L'\0' means it has none, as for 0xc4
  // here.
  EXPECT_EQ(locale_glyph(0x82), L'\u00e9');
  EXPECT_EQ(locale_glyph(0x9c), L'\u00a3');
  EXPECT_EQ(locale_glyph(0xc4), L'\0');
}

TEST(ScreenTextTest, TheLocaleGlyphsOfUtf8AreEveryGlyphAndOfTheCLocaleOnlyAscii) {
  {
    // The inner block ends this locale before the C locale is taken. A skip here leaves the whole
    // test, the C half included.
    testing::ScopedLocale locale("C.UTF-8");
    if (!locale.taken()) GTEST_SKIP() << "no C.UTF-8 locale";
    EXPECT_EQ(locale_glyph(0xc4), L'\u2500');
    EXPECT_EQ(locale_glyph(0x82), L'\u00e9');
  }
  testing::ScopedLocale locale("C");
  EXPECT_EQ(locale_glyph('A'), L'A');
  EXPECT_EQ(locale_glyph(0x82), L'\0');
}

TEST(ScreenTextTest, ABlankScreenIsNoText) {
  EXPECT_EQ(screen_as_text(ScreenModel{}, TextEncoding::kUtf8), "");
}

// acs is the terminfo line-drawing letter, or 0 where there is none; the '0' given for 0xdb is the
// character, not that zero.
struct FallbackCase {
  std::uint8_t byte;
  char ascii;
  char acs;
};

class GlyphFallbackTest : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(GlyphFallbackTest, ResemblesTheGlyph) {
  FallbackGlyph glyph = fallback_glyph(GetParam().byte);
  EXPECT_EQ(glyph.ascii, GetParam().ascii);
  EXPECT_EQ(glyph.acs, GetParam().acs);
}

INSTANTIATE_TEST_SUITE_P(Bytes, GlyphFallbackTest,
                         ::testing::Values(FallbackCase{'A', 'A', 0}, FallbackCase{0, ' ', 0},
                                           FallbackCase{0x01, '?', 0}, FallbackCase{0x7f, '?', 0},
                                           FallbackCase{0x82, '?', 0}, FallbackCase{0xc4, '-', 'q'},
                                           FallbackCase{0xba, '|', 'x'},
                                           FallbackCase{0xc9, '+', 'l'},
                                           FallbackCase{0xdb, '#', '0'}),
                         [](const ::testing::TestParamInfo<FallbackCase>& case_info) {
                           // The byte is promoted to int and so printed in decimal: 0xc4 gives
                           // byte_196.
                           return "byte_" + std::to_string(case_info.param.byte);
                         });

}  // namespace
}  // namespace vornel
