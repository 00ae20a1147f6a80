// The number print format: seven significant digits, fixed form while they suffice, exponent
// form beyond.
#include "services/model/number_format.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace vornel {
namespace {

constexpr int kSignificant = 7;

// The significant digits of a positive finite value, rounded to seven and without trailing
// zeros, and the decimal exponent of the first one.
struct Digits {
  std::string digits;
  int exponent = 0;
};

Digits significant_digits(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.*e", kSignificant - 1, value);
  std::string text = buffer;  // d.dddddde+XX
  auto e = text.find('e');
  Digits result{text.substr(0, 1) + text.substr(2, e - 2), std::atoi(text.c_str() + e + 1)};
  while (result.digits.size() > 1 && result.digits.back() == '0') result.digits.pop_back();
  return result;
}

std::string fixed_form(const Digits& d) {
  auto count = static_cast<int>(d.digits.size());
  if (d.exponent < 0)
    return "." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
  if (count <= d.exponent + 1)
    return d.digits + std::string(static_cast<std::size_t>(d.exponent + 1 - count), '0');
  auto point = static_cast<std::size_t>(d.exponent + 1);
  return d.digits.substr(0, point) + "." + d.digits.substr(point);
}

std::string exponent_form(const Digits& d) {
  std::string mantissa = d.digits.substr(0, 1);
  if (d.digits.size() > 1) mantissa += "." + d.digits.substr(1);
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "E%c%02d", d.exponent < 0 ? '-' : '+',
                std::abs(d.exponent));
  return mantissa + exponent;
}

// Fixed form while the digits, with the zeros between the point and them, need at most seven
// places.
bool fits_fixed(const Digits& d) {
  if (d.exponent >= kSignificant) return false;
  if (d.exponent >= 0) return true;
  return -d.exponent - 1 + static_cast<int>(d.digits.size()) <= kSignificant;
}

std::string magnitude(double value) {
  if (value == 0) return "0";
  if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : "Inf";
  Digits d = significant_digits(value);
  return fits_fixed(d) ? fixed_form(d) : exponent_form(d);
}

// Whole numbers of up to seven digits, the RINs of the progress display, print their digits as
// they are: written straight out instead of through the general rounding above.
constexpr double kLargestFixedWhole = 9999999;

// The sign's place, the digits and the blank after them, written into one text at once: the
// progress display prints one for each repaired note.
Text whole_number(bool negative, std::uint32_t value) {
  char printed[10];  // sign, at most seven digits, blank
  char* end = printed + sizeof printed;
  char* start = end;
  *--start = ' ';
  do {
    *--start = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  *--start = negative ? '-' : ' ';
  return Text(start, end);
}

}  // namespace

Text format_number(float number) {
  double value = number;
  double whole = std::fabs(value);
  if (whole >= 1 && whole <= kLargestFixedWhole && whole == std::floor(whole)) {
    return whole_number(value < 0, static_cast<std::uint32_t>(whole));
  }
  char sign = std::signbit(value) && value != 0 ? '-' : ' ';
  return sign + magnitude(std::fabs(value)) + " ";
}

}  // namespace vornel
