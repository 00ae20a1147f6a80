// Letters written as a base letter followed by a combining accent (decomposed form, as some
// systems store file names), composed into the one character that code page 437 has for them.
// Pure.
#pragma once

#include <string>

namespace vornel {

// The characters with every base letter and combining accent pair that forms one of code
// page 437's accented letters replaced by that letter; everything else is kept as it is.
[[nodiscard]] std::u32string compose_letters(const std::u32string& characters);

}  // namespace vornel
