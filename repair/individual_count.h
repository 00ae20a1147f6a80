// How many individual records the pass visits: the length of INDIV2.DAT over 92, kept in single
// precision, and the last whole record number that count takes in. Pure.
#pragma once

#include <cstdint>

namespace vornel {

// The division is made in double precision and the quotient kept in single precision,
// fraction included.
[[nodiscard]] float individual_count(std::int32_t individuals_file_length);

// The last record number r (a whole number) with r <= count; the pass visits records 2 to r.
// Counting the records with a whole number, not with a single-precision one that stops
// growing at 2 to the power 24, lets the loop end for every file size.
[[nodiscard]] std::int32_t last_individual_record(float count);

}  // namespace vornel
