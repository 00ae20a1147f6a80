// Tests of the code page 437 tables: the glyph of every byte against the C library's own
// conversion and a list of the control pictures, and typed characters.
#include "services/charset/cp437.h"

#include <gtest/gtest.h>

#include <ostream>

#include "tests/support/cp437_reference.h"

namespace vornel {
namespace {

// Checks the code page 437 mapping in both directions. A handful of bytes run as parameterised
// cases against cp437_to_unicode. Loops then take the byte range as a whole: against the reference
// conversion, through unicode_to_cp437 and back, and pair by pair for distinct glyphs. The last
// test feeds characters that must give no byte.
struct GlyphCase {
  std::uint8_t byte;
  char32_t glyph;
};

// GoogleTest prints the parameter of a failing case through this operator. The int conversion
// matters, as a std::uint8_t would be written as a raw character.
std::ostream& operator<<(std::ostream& out, const GlyphCase& c) {
  return out << int{c.byte};
}

class GlyphTest : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(GlyphTest, ByteShowsItsGlyph) {
  EXPECT_EQ(cp437_to_unicode(GetParam().byte), GetParam().glyph);
}

// The bytes sit around the edges of the table: 0 and 32 both give a blank, 31 is the last control
// picture, 127 is a picture as well, and 255 gives U+00A0, which is not the blank of 32.
INSTANTIATE_TEST_SUITE_P(Cp437, GlyphTest,
                         ::testing::Values(GlyphCase{0, U' '}, GlyphCase{1, U'\u263A'},
                                           GlyphCase{13, U'\u266A'}, GlyphCase{27, U'\u2190'},
                                           GlyphCase{31, U'\u25BC'}, GlyphCase{32, U' '},
                                           GlyphCase{'A', U'A'}, GlyphCase{126, U'~'},
                                           GlyphCase{127, U'\u2302'}, GlyphCase{128, U'\u00C7'},
                                           GlyphCase{130, U'\u00E9'}, GlyphCase{176, U'\u2591'},
                                           GlyphCase{225, U'\u00DF'}, GlyphCase{255, U'\u00A0'}),
                         [](const ::testing::TestParamInfo<GlyphCase>& case_info) {
                           return "byte_" + std::to_string(case_info.param.byte);
                         });

TEST(Cp437Test, EveryByteShowsTheGlyphOfTheReference) {
  if (!testing::reference_conversion_available()) {
    GTEST_SKIP() << "the C library cannot convert from CP437, the reference of the glyphs";
  }
  // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would not
  // end.
  for (int byte = 0; byte <= 255; ++byte) {
    std::optional<char32_t> reference = testing::reference_glyph(static_cast<std::uint8_t>(byte));
    ASSERT_TRUE(reference.has_value()) << byte;
    EXPECT_EQ(cp437_to_unicode(static_cast<std::uint8_t>(byte)), *reference) << byte;
  }
}

TEST(Cp437Test, EveryByteFrom32RoundTrips) {
  // Byte 0 cannot make the round trip, because its glyph is the blank and the blank goes back to
  // 32.
  for (int byte = 32; byte <= 255; ++byte) {
    auto back = unicode_to_cp437(cp437_to_unicode(static_cast<std::uint8_t>(byte)));
    ASSERT_TRUE(back.has_value()) << byte;
    EXPECT_EQ(*back, byte);
  }
}

TEST(Cp437Test, EveryByteHasADistinctGlyphOutsideTheControlRange) {
  // Byte 0 is left out because it shares its glyph with byte 32.
  for (int a = 1; a <= 255; ++a) {
    char32_t glyph = cp437_to_unicode(static_cast<std::uint8_t>(a));
    EXPECT_FALSE(glyph < 32 || (glyph >= 0x7F && glyph < 0xA0)) << a;
    for (int b = a + 1; b <= 255; ++b) {
      ASSERT_NE(glyph, cp437_to_unicode(static_cast<std::uint8_t>(b))) << a << " " << b;
    }
  }
}

// A picture glyph of a control byte, typed, must not turn into that control byte.
TEST(Cp437Test, TypedCharactersWithoutAByteGiveNothing) {
  for (char32_t c : {U'\u266A', U'\u263A', U'\u2190', U'\u20AC', U'\t', U'\r', char32_t{0x1B}}) {
    EXPECT_FALSE(unicode_to_cp437(c).has_value()) << static_cast<std::uint32_t>(c);
  }
}

}  // namespace
}  // namespace vornel
