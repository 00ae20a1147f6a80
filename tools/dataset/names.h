// Name-like bytes for the part of an individual record the repair never reads, and the header
// records of both files, so that tests can see those bytes stay as they were.
#pragma once

#include "tools/dataset/layout.h"

namespace vornel::dataset {

// The 90 bytes 0..89 of the record of an individual: surname, given names, sex, a date and a
// few binary fields, all derived from the RIN.
[[nodiscard]] Bytes individual_name_bytes(int rin);

// The header records: plain bytes with no three NULs in a row, so a stray write shows.
[[nodiscard]] Bytes individuals_header(int individuals);
[[nodiscard]] Bytes notes_header(int blocks);

}  // namespace vornel::dataset
