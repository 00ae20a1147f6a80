// Case folding by a few ranges instead of the C library's, which depends on the locale.
#include "services/charset/letter_case.h"

namespace vornel {

namespace {

constexpr char32_t kMultiplicationSign = 0x00D7;
constexpr char32_t kCapitalSigma = 0x03A3;
constexpr char32_t kSmallSigma = 0x03C3;
constexpr char32_t kCapitalPhi = 0x03A6;
constexpr char32_t kSmallPhi = 0x03C6;
constexpr char32_t kToLower = 0x20;

}  // namespace

std::string ascii_upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = ascii_upper(c);
  return upper;
}

char32_t fold_case(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + kToLower;
  if (c >= 0x00C0 && c <= 0x00DE && c != kMultiplicationSign) return c + kToLower;
  if (c == kCapitalSigma) return kSmallSigma;
  if (c == kCapitalPhi) return kSmallPhi;
  return c;
}

}  // namespace vornel
