// Decoding notes pointers and block links, the records they name, and the data path.
#include <gtest/gtest.h>

#include "repair/data_set_layout.h"
#include "tests/support/case_words.h"

namespace vornel {
namespace {

// Checks the arithmetic that leads from raw data-set bytes to records and file names. Two stored
// bytes become a signed block number, and that number becomes a one-based record number. A typed
// folder becomes a data path ending in a backslash, to which a file name can be joined directly. A
// file length becomes a single-precision count of individuals, whose whole part is the last record
// to visit.
struct DecodeCase {
  std::uint8_t low;
  std::uint8_t high;
  std::int16_t block;
  std::int32_t record;
};

class DecodeBlockNumber : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeBlockNumber, LowByteFirstSigned16Bit) {
  const DecodeCase& c = GetParam();
  // The case lists the low byte first, as stored, but the function takes the high byte first.
  // Bytes 0 and 128 give 128 * 256 = 32768, which wraps to -32768 as a signed 16-bit number.
  EXPECT_EQ(decode_block_number(c.high, c.low), c.block);
  // The record is the block plus one, held in 32 bits: block 32767 gives record 32768, which 16
  // signed bits could not hold.
  EXPECT_EQ(notes_record_of(c.block), c.record);
}

INSTANTIATE_TEST_SUITE_P(Cases, DecodeBlockNumber,
                         ::testing::Values(DecodeCase{0, 0, 0, 1}, DecodeCase{5, 0, 5, 6},
                                           DecodeCase{1, 1, 257, 258},
                                           DecodeCase{255, 127, 32767, 32768},
                                           DecodeCase{0, 128, -32768, -32767},
                                           DecodeCase{255, 255, -1, 0}),
                         [](const ::testing::TestParamInfo<DecodeCase>& case_info) {
                           // The name is built from the bytes, not the block, since googletest
                           // allows no minus sign in a case name.
                           return "block_" + std::to_string(case_info.param.low) + "_" +
                                  std::to_string(case_info.param.high);
                         });

struct PathCase {
  Text entry;
  Text data_path;
};

class NormaliseDataPath : public ::testing::TestWithParam<PathCase> {};

TEST_P(NormaliseDataPath, EndsInOneBackslash) {
  EXPECT_EQ(normalise_data_path(GetParam().entry), GetParam().data_path);
}

// A backslash is added unless the entry already ends in one. A forward slash does not count as
// one, and blanks are kept, so "/tmp/x/" gains a backslash after its slash.
INSTANTIATE_TEST_SUITE_P(Cases, NormaliseDataPath,
                         ::testing::Values(PathCase{"", "\\"}, PathCase{"A:", "A:\\"},
                                           PathCase{"c:\\paf", "c:\\paf\\"},
                                           PathCase{"c:\\paf\\", "c:\\paf\\"},
                                           PathCase{" d:/paf ", " d:/paf \\"},
                                           PathCase{"/tmp/x/", "/tmp/x/\\"}),
                         [](const ::testing::TestParamInfo<PathCase>& case_info) {
                           return vornel::case_words::words_of(case_info.param.entry);
                         });

TEST(DataSetFileName, IsTheDataPathAndTheName) {
  EXPECT_EQ(data_set_file_name("C:\\PAF\\", "NOTES2.DAT"), "C:\\PAF\\NOTES2.DAT");
}

struct CountCase {
  std::int32_t length;
  std::int32_t last_record;
};

class IndividualCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(IndividualCount, LastRecordIsTheWholePartOfTheSinglePrecisionCount) {
  // A record is 92 bytes: length 183 holds one whole record and 184 holds two. Above 16777216
  // single precision steps by 2, so 16777217 rounds down to 16777216, while 2147483647 / 92, about
  // 23342213.55, rounds up to 23342214, one past the last whole record.
  EXPECT_EQ(last_individual_record(individual_count(GetParam().length)), GetParam().last_record);
}

// Past 2 to the power 24 records the single-precision count is rounded: the loop still ends at it.
INSTANTIATE_TEST_SUITE_P(Cases, IndividualCount,
                         ::testing::Values(CountCase{0, 0}, CountCase{183, 1}, CountCase{184, 2},
                                           CountCase{92 * 5 + 50, 5},
                                           CountCase{92 * 16777217, 16777216},
                                           CountCase{92 * 16777219 - 1, 16777218},
                                           CountCase{2147483647, 23342214}),
                         [](const ::testing::TestParamInfo<CountCase>& case_info) {
                           return "length_" + std::to_string(case_info.param.length);
                         });

}  // namespace
}  // namespace vornel
