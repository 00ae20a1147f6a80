// The text that print number with line end shows for a number.
#pragma once

#include "services/text.h"

namespace vornel {

// A number as it prints: a blank for the sign ("-" for a negative one), the digits, a blank.
// A whole number of at most seven digits prints all its digits; larger ones and fractions are
// rounded to seven significant digits, and from eight digits on they print in exponent form
// ("1.234568E+07").
[[nodiscard]] Text format_number(float number);

}  // namespace vornel
