// Letter case: the ASCII upper case of DOS names and keys, and the case folding of Unicode
// characters for matching names that differ only in case; and letters written as a base letter
// followed by a combining accent (decomposed form, as some systems store file names), composed
// into the one character that code page 437 has for them. Pure: the same answer in every
// locale.
#pragma once

#include <string>
#include <string_view>

namespace vornel {

// The letters a to z made A to Z; every other byte, those above 127 included, unchanged. The
// DOS rule for names, mode letters and the console's upper-case.
[[nodiscard]] constexpr char ascii_upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
[[nodiscard]] std::string ascii_upper(std::string_view text);

// The lower-case form of the letters A to Z, of the Latin-1 capitals (U+00C0 to U+00DE but
// the multiplication sign) and of the Greek capitals that code page 437 has with both cases
// (Sigma, Phi); every other character is returned unchanged.
[[nodiscard]] char32_t fold_case(char32_t character);

// The characters with every base letter and combining accent pair that forms one of code
// page 437's accented letters replaced by that letter; everything else is kept as it is.
[[nodiscard]] std::u32string compose_letters(const std::u32string& characters);

}  // namespace vornel
