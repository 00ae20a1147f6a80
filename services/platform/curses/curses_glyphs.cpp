// Building the glyph table once, and drawing a cell from it; and the fallback glyphs: box
// drawing, shades, blocks and a few symbols of code page 437.
#include "services/platform/curses/curses_glyphs.h"

#include <array>
#include <climits>
#include <cwchar>

#include "services/charset/cp437.h"

namespace vornel {

wchar_t locale_glyph(std::uint8_t byte) {
  if (byte == 0) return L' ';
  auto glyph = static_cast<wchar_t>(cp437_to_unicode(byte));
  // The locale's character set must hold the character (Latin-1 holds e with an acute accent
  // but no box drawing; UTF-8 holds them all), and it must fill one cell.
  char encoded[MB_LEN_MAX];
  std::mbstate_t state{};
  if (std::wcrtomb(encoded, glyph, &state) == static_cast<std::size_t>(-1)) return 0;
  return wcwidth(glyph) == 1 ? glyph : 0;
}

CursesGlyphs::CursesGlyphs(short color_pair) {
  for (int byte = 0; byte < 256; ++byte) {
    auto b = static_cast<std::uint8_t>(byte);
    wchar_t text[2] = {locale_glyph(b), 0};
    attr_t attributes = A_NORMAL;
    if (text[0] == 0) {
      FallbackGlyph fallback = fallback_glyph(b);
      chtype alternate = fallback.acs != 0 ? NCURSES_ACS(fallback.acs) : 0;
      if (alternate != 0) {
        // A character of the alternate set: its letter, drawn with the alternate attribute.
        text[0] = static_cast<wchar_t>(alternate & A_CHARTEXT);
        attributes |= static_cast<attr_t>(alternate & A_ATTRIBUTES);
      } else {
        text[0] = static_cast<wchar_t>(fallback.ascii);
      }
    }
    setcchar(&glyphs_[b], text, attributes, color_pair, nullptr);
  }
}

void CursesGlyphs::draw(int row, int column, std::uint8_t byte) const {
  mvadd_wch(row, column, &glyphs_[byte]);
}

namespace {

struct Resemblance {
  std::uint8_t byte;
  FallbackGlyph glyph;
};

// The alternate-set letters follow the VT100 line-drawing set; the ASCII stand-ins are the
// ones curses uses on terminals without it. Double lines fall back to single ones.
constexpr FallbackGlyph kHorizontal{'-', 'q'}, kVertical{'|', 'x'}, kUpperLeft{'+', 'l'},
    kUpperRight{'+', 'k'}, kLowerLeft{'+', 'm'}, kLowerRight{'+', 'j'}, kLeftTee{'+', 't'},
    kRightTee{'+', 'u'}, kTopTee{'+', 'w'}, kBottomTee{'+', 'v'}, kCross{'+', 'n'},
    kShade{'#', 'a'}, kBlock{'#', '0'};

constexpr Resemblance kResemblances[] = {
    {0x04, {'+', '`'}},  {0x18, {'^', '-'}},  {0x19, {'v', '.'}},  {0x1a, {'>', '+'}},
    {0x1b, {'<', ','}},  {0x9c, {'f', '}'}},  {0xb0, kShade},      {0xb1, kShade},
    {0xb2, kShade},      {0xb3, kVertical},   {0xb4, kRightTee},   {0xb5, kRightTee},
    {0xb6, kRightTee},   {0xb7, kUpperRight}, {0xb8, kUpperRight}, {0xb9, kRightTee},
    {0xba, kVertical},   {0xbb, kUpperRight}, {0xbc, kLowerRight}, {0xbd, kLowerRight},
    {0xbe, kLowerRight}, {0xbf, kUpperRight}, {0xc0, kLowerLeft},  {0xc1, kBottomTee},
    {0xc2, kTopTee},     {0xc3, kLeftTee},    {0xc4, kHorizontal}, {0xc5, kCross},
    {0xc6, kLeftTee},    {0xc7, kLeftTee},    {0xc8, kLowerLeft},  {0xc9, kUpperLeft},
    {0xca, kBottomTee},  {0xcb, kTopTee},     {0xcc, kLeftTee},    {0xcd, kHorizontal},
    {0xce, kCross},      {0xcf, kBottomTee},  {0xd0, kBottomTee},  {0xd1, kTopTee},
    {0xd2, kTopTee},     {0xd3, kLowerLeft},  {0xd4, kLowerLeft},  {0xd5, kUpperLeft},
    {0xd6, kUpperLeft},  {0xd7, kCross},      {0xd8, kCross},      {0xd9, kLowerRight},
    {0xda, kUpperLeft},  {0xdb, kBlock},      {0xdc, kBlock},      {0xdd, kBlock},
    {0xde, kBlock},      {0xdf, kBlock},      {0xe3, {'*', '{'}},  {0xf1, {'#', 'g'}},
    {0xf2, {'>', 'z'}},  {0xf3, {'<', 'y'}},  {0xf8, {'\'', 'f'}}, {0xf9, {'.', 0}},
    {0xfa, {'.', 0}},    {0xfe, {'o', '~'}},  {0xff, {' ', 0}},
};

constexpr std::array<FallbackGlyph, 256> make_table() {
  std::array<FallbackGlyph, 256> table{};
  for (int byte = 0; byte < 256; ++byte) {
    bool printable = byte >= 0x20 && byte < 0x7f;
    table[byte] = {printable ? static_cast<char>(byte) : '?', 0};
  }
  table[0] = {' ', 0};  // NUL shows as a blank
  for (const Resemblance& r : kResemblances) table[r.byte] = r.glyph;
  return table;
}

constexpr std::array<FallbackGlyph, 256> kTable = make_table();

}  // namespace

FallbackGlyph fallback_glyph(std::uint8_t byte) {
  return kTable[byte];
}

}  // namespace vornel
