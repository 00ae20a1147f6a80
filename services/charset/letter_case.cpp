// Case folding by a few ranges instead of the C library's, which depends on the locale, and the
// accented letters of code page 437 as base letter and combining accent.
#include "services/charset/letter_case.h"

#include <array>

namespace vornel {

namespace {

// U+00D7 sits among the Latin-1 capitals but is no letter; adding kToLower would turn it into
// U+00F7, the division sign.
constexpr char32_t kMultiplicationSign = 0x00D7;
constexpr char32_t kCapitalSigma = 0x03A3;
constexpr char32_t kSmallSigma = 0x03C3;
constexpr char32_t kCapitalPhi = 0x03A6;
constexpr char32_t kSmallPhi = 0x03C6;
constexpr char32_t kToLower = 0x20;

}  // namespace

std::string ascii_upper(std::string_view text) {
  std::string upper(text);
  // The char argument picks the constexpr overload from the header, so this does not call itself.
  for (char& c : upper) c = ascii_upper(c);
  return upper;
}

char32_t fold_case(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + kToLower;
  // The range stops at U+00DE because U+00DF is already a small letter. Example: U+00C9 + 0x20
  // gives U+00E9.
  if (c >= 0x00C0 && c <= 0x00DE && c != kMultiplicationSign) return c + kToLower;
  if (c == kCapitalSigma) return kSmallSigma;
  if (c == kCapitalPhi) return kSmallPhi;
  return c;
}

namespace {

constexpr char32_t kGrave = 0x0300;
constexpr char32_t kAcute = 0x0301;
constexpr char32_t kCircumflex = 0x0302;
constexpr char32_t kTilde = 0x0303;
constexpr char32_t kDiaeresis = 0x0308;
constexpr char32_t kRing = 0x030A;
constexpr char32_t kCedilla = 0x0327;

struct Composition {
  char32_t base;
  char32_t accent;
  char32_t letter;
};

// Each pair occurs once, so the order does not affect the lookup. Pairs outside the table stay
// apart: U'A' with kGrave remains two characters.
constexpr std::array<Composition, 31> kCompositions{{
    {U'C', kCedilla, 0x00C7},    {U'u', kDiaeresis, 0x00FC}, {U'e', kAcute, 0x00E9},
    {U'a', kCircumflex, 0x00E2}, {U'a', kDiaeresis, 0x00E4}, {U'a', kGrave, 0x00E0},
    {U'a', kRing, 0x00E5},       {U'c', kCedilla, 0x00E7},   {U'e', kCircumflex, 0x00EA},
    {U'e', kDiaeresis, 0x00EB},  {U'e', kGrave, 0x00E8},     {U'i', kDiaeresis, 0x00EF},
    {U'i', kCircumflex, 0x00EE}, {U'i', kGrave, 0x00EC},     {U'A', kDiaeresis, 0x00C4},
    {U'A', kRing, 0x00C5},       {U'E', kAcute, 0x00C9},     {U'o', kCircumflex, 0x00F4},
    {U'o', kDiaeresis, 0x00F6},  {U'o', kGrave, 0x00F2},     {U'u', kCircumflex, 0x00FB},
    {U'u', kGrave, 0x00F9},      {U'y', kDiaeresis, 0x00FF}, {U'O', kDiaeresis, 0x00D6},
    {U'U', kDiaeresis, 0x00DC},  {U'a', kAcute, 0x00E1},     {U'i', kAcute, 0x00ED},
    {U'o', kAcute, 0x00F3},      {U'u', kAcute, 0x00FA},     {U'n', kTilde, 0x00F1},
    {U'N', kTilde, 0x00D1},
}};

// The composed letter, or 0 when the pair forms none.
char32_t composed(char32_t base, char32_t accent) {
  // A linear search; 0 can mean "none" because no entry has 0 as its letter.
  for (const Composition& entry : kCompositions) {
    if (entry.base == base && entry.accent == accent) return entry.letter;
  }
  return 0;
}

}  // namespace

// Builds the result left to right, trying each character as an accent on the last one kept. U'u',
// U+0308 becomes the single U+00FC.
std::u32string compose_letters(const std::u32string& characters) {
  std::u32string result;
  result.reserve(characters.size());
  for (char32_t c : characters) {
    // The empty check keeps back() off an empty string, so a leading accent is simply copied.
    char32_t letter = result.empty() ? 0 : composed(result.back(), c);
    if (letter != 0) {
      // The composed letter becomes the next base, but no entry has an accented base, so a second
      // accent is kept as its own character.
      result.back() = letter;
    } else {
      result.push_back(c);
    }
  }
  return result;
}

}  // namespace vornel
