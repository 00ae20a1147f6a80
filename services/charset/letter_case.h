// Letter case of Unicode characters, for matching names that differ only in case. Pure: the
// same answer in every locale.
#pragma once

namespace vornel {

// The lower-case form of the letters A to Z, of the Latin-1 capitals (U+00C0 to U+00DE but
// the multiplication sign) and of the Greek capitals that code page 437 has with both cases
// (Sigma, Phi); every other character is returned unchanged.
[[nodiscard]] char32_t fold_case(char32_t character);

}  // namespace vornel
