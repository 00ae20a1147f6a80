// Name-like bytes for individual records and the header records of both files.
#include "tools/dataset/names.h"

#include <array>
#include <string>
#include <string_view>

namespace vornel::dataset {
namespace {

// A few surnames and given names; "\x82" and "\x81" are e-acute and u-umlaut in code page 437.
constexpr std::array<std::string_view, 12> kSurnames = {
    "Ashworth", "B\x82rub\x82", "Calloway", "Dunmore", "Eckhardt",  "Fairbanks",
    "Grimsby",  "H\x81tter",    "Ingram",   "Jessop",  "Kettering", "Lindqvist"};
constexpr std::array<std::string_view, 10> kGivenNames = {
    "Abigail Rose", "Benjamin", "Clara Mae",  "Daniel Owen", "Eliza",
    "Frederick",    "Grace",    "Henry John", "Isabel",      "Josiah Lee"};
constexpr std::array<std::string_view, 12> kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                      "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Pads with spaces and cuts what is too long, so a field never spills into the next; the caller
// makes sure that out reaches at + width.
void put_text(Bytes& out, std::size_t at, std::size_t width, std::string_view text) {
  for (std::size_t i = 0; i < width; ++i) {
    out[at + i] = static_cast<std::uint8_t>(i < text.size() ? text[i] : ' ');
  }
}

}  // namespace

// Depends on the RIN alone, with no random draw, so a record's name bytes are the same for every
// seed.
Bytes individual_name_bytes(int rin) {
  Bytes out(kNameSize, ' ');
  const auto n = static_cast<std::size_t>(rin);
  put_text(out, 0, 30, kSurnames[n % kSurnames.size()]);
  // The given name moves on after each full round of 12 surnames, so the pairs repeat only after
  // 120 RINs. RIN 13 takes the second entry of both lists.
  put_text(out, 30, 30, kGivenNames[(n / kSurnames.size()) % kGivenNames.size()]);
  out[60] = (n % 2 == 0) ? 'F' : 'M';
  const std::string date = std::to_string(1 + n % 28) + " " + std::string(kMonths[n % 12]) + " " +
                           std::to_string(1750 + n % 200);
  // The longest date, such as "28 DEC 1949", fills the 11 bytes exactly.
  put_text(out, 61, 11, date);
  // Father, mother and spouse links as small binary numbers, low byte first.
  for (std::size_t field = 0; field < 3; ++field) {
    // The result lies in 1 to 60000, so it fits two bytes and is never 0. RIN 1 gets 4, 5 and 6.
    const std::size_t link = (n * (field + 3)) % 60000 + 1;
    out[72 + 2 * field] = static_cast<std::uint8_t>(link & 0xFF);
    out[73 + 2 * field] = static_cast<std::uint8_t>(link >> 8);
  }
  put_text(out, 78, 12, n % 3 == 0 ? "Yorkshire" : "Ohio");
  return out;
}

namespace {

// The count goes into bytes 0 and 1, low byte first, so 300 is stored as 44, 1. Only its low 16
// bits are kept.
Bytes header(std::size_t size, std::string_view title, int count) {
  Bytes out(size, '.');
  put_text(out, 2, title.size(), title);
  out[0] = static_cast<std::uint8_t>(count & 0xFF);
  out[1] = static_cast<std::uint8_t>((count >> 8) & 0xFF);
  return out;
}

}  // namespace

Bytes individuals_header(int individuals) {
  return header(kIndividualSize, "INDIVIDUAL FILE HEADER", individuals);
}

Bytes notes_header(int blocks) {
  return header(kBlockSize, "NOTES FILE HEADER", blocks);
}

}  // namespace vornel::dataset
