// Tests of file length, read record, write record and close files on real files.
#include <gtest/gtest.h>

#include <limits>

#include "services/files/record_channel.h"
#include "tests/files/files_fixture.h"
#include "tests/support/case_words.h"
#include "tests/support/fault_injecting_host.h"

namespace vornel::testing_files {
namespace {

// D:\NOTES2.DAT holds 600 pattern bytes and is open as random file 1 with 256-byte records,
// with one view over the whole record buffer; D:\INPUT.DAT is open for input as file 2.
class RecordsTest : public FilesTest {
 protected:
  void SetUp() override {
    // 600 bytes make two full records and a third of only 88 (600 - 512), so the tests can reach a
    // partial record as well as the space past the end.
    folder_.write("NOTES2.DAT", pattern_bytes(600));
    folder_.write("INPUT.DAT", "input");
    files_.open_file("R", 1, "D:\\NOTES2.DAT", 256);
    files_.open_file("I", 2, "D:\\INPUT.DAT", -1);
    // record_ looks into file 1's buffer, so the tests check record_.value() to see what a
    // transfer left there.
    files_.define_field_views(1, {{256, record_}});
  }
  TextVar record_;
};

struct ReadCase {
  std::int32_t record;
  // A record starts at (record - 1) * 256, so record 10 starts at 2304. When present is 0 the
  // value has no effect, because no bytes are taken from the pattern; the last row can therefore
  // leave it at 0.
  std::size_t first_byte;  // of the file, at the start of the record
  std::size_t present;     // bytes of the record inside the file
};

// The case as its test name spells it.
std::string case_text(const ReadCase& c) {
  // The name holds the record number alone, so two rows for the same record would clash:
  // googletest requires unique names.
  return "record" + std::to_string(c.record);
}

void PrintTo(const ReadCase& c, std::ostream* out) {
  *out << case_text(c);
}

class ReadRecordTest : public RecordsTest, public testing::WithParamInterface<ReadCase> {};

TEST_P(ReadRecordTest, ReadsOneTransferZeroFilledPastTheEnd) {
  const ReadCase& c = GetParam();
  // The record read first is not the one under test, so a read that leaves old bytes behind is
  // noticed. For record 3, anything left after its 88 bytes would differ from the expected zeros.
  files_.read_record(1, c.record == 2 ? 1 : 2);  // the buffer holds bytes, not zeros
  int reads = host_.calls(HostCall::kPread);
  files_.read_record(1, c.record);
  // One call is enough even for a record cut off by the end of the file: a short read is not
  // followed by a second try.
  EXPECT_EQ(host_.calls(HostCall::kPread), reads + 1);
  // substr throws when its start lies past the end. The min turns 2304 into 600, where an empty
  // result is allowed.
  Text expected = pattern_bytes(600).substr(std::min<std::size_t>(c.first_byte, 600), c.present);
  expected.resize(256, '\0');
  EXPECT_EQ(record_.value(), expected);
}

// Record 8388608 starts at 8388607 * 256 = 2147483392, just below 2^31. The next one starts at
// 2^31 itself and is among the bad transfers.
INSTANTIATE_TEST_SUITE_P(Files, ReadRecordTest,
                         testing::Values(ReadCase{1, 0, 256}, ReadCase{2, 256, 256},
                                         ReadCase{3, 512, 88}, ReadCase{10, 2304, 0},
                                         // The last record whose position fits in 32 bits.
                                         ReadCase{8388608, 0, 0}),
                         vornel::case_words::TextName{});

TEST_F(RecordsTest, WritingRecord10MakesTheFileLongerInOneTransfer) {
  files_.set_field(Text(256, 'W'), record_);
  int writes = host_.calls(HostCall::kPwrite);
  files_.write_record(1, 10);
  EXPECT_EQ(host_.calls(HostCall::kPwrite), writes + 1);
  EXPECT_EQ(files_.file_length(1), 2560);
  Text bytes = folder_.read("NOTES2.DAT");
  EXPECT_EQ(bytes.substr(0, 600), pattern_bytes(600));
  // The write covers bytes 2304 to 2559 and skips 600 to 2303. The host makes such a gap read as
  // zeros, so no second write is needed to fill it.
  EXPECT_EQ(bytes.substr(600, 1704), Text(1704, '\0'));
  EXPECT_EQ(bytes.substr(2304), Text(256, 'W'));
}

TEST_F(RecordsTest, ARecordReadAndWrittenBackLeavesTheFileAsItWas) {
  files_.read_record(1, 3);
  // The short record 3 goes out in the place of record 2. The whole buffer is written, 88 bytes
  // and 168 zeros, and the file stays 600 bytes long because record 2 ends at 512.
  files_.write_record(1, 2);
  Text expected = pattern_bytes(600);
  expected.replace(256, 256, pattern_bytes(600).substr(512, 88) + Text(168, '\0'));
  EXPECT_EQ(folder_.read("NOTES2.DAT"), expected);
}

// kChannelRead and kChannelWrite: through a channel taken for the number as a loop takes it.
enum class Transfer { kRead, kWrite, kLength, kChannelRead, kChannelWrite };

struct BadTransferCase {
  const char* label;
  Transfer transfer;
  std::int16_t number;
  // The kLength transfer ignores this value.
  std::int32_t record;
  std::uint16_t error;
};

void PrintTo(const BadTransferCase& c, std::ostream* out) {
  *out << c.label;
}

class BadTransferTest : public RecordsTest, public testing::WithParamInterface<BadTransferCase> {};

TEST_P(BadTransferTest, RaisesItsErrorAndChangesNothing) {
  const BadTransferCase& c = GetParam();
  // This fills the buffer with known bytes, so a failing transfer that cleared or replaced them
  // would show.
  files_.read_record(1, 1);
  Text before = record_.value();
  EXPECT_EQ(error_of([&] {
              if (c.transfer == Transfer::kRead) files_.read_record(c.number, c.record);
              if (c.transfer == Transfer::kWrite) files_.write_record(c.number, c.record);
              if (c.transfer == Transfer::kLength) (void)files_.file_length(c.number);
              // The channel is made inside the guarded action, so the error counts whether making
              // the channel or using it raises it.
              if (c.transfer == Transfer::kChannelRead) {
                (void)RecordChannel(files_, c.number).read(c.record);
              }
              if (c.transfer == Transfer::kChannelWrite) {
                RecordChannel(files_, c.number).write(c.record);
              }
            }),
            c.error);
  EXPECT_EQ(record_.value(), before);
  EXPECT_EQ(folder_.read("NOTES2.DAT"), pattern_bytes(600));
}

using namespace error;
// The position of this record is (2^31 - 2) * 256. Worked out in 32 bits it would wrap round to
// -512, so the range check needs wider arithmetic.
constexpr std::int32_t kMaxRecord = std::numeric_limits<std::int32_t>::max();

// The record number is checked before the file number: 0 or -5 on a file that is not open raises
// kBadRecordNumber, and record 1 on it raises kBadFileNameOrNumber. The channel rows expect the
// same errors as the direct calls.
INSTANTIATE_TEST_SUITE_P(
    Files, BadTransferTest,
    testing::Values(
        BadTransferCase{"ReadRecord0NotOpen", Transfer::kRead, 9, 0, kBadRecordNumber},
        BadTransferCase{"ReadMinus5NotOpen", Transfer::kRead, 9, -5, kBadRecordNumber},
        BadTransferCase{"WriteRecord0", Transfer::kWrite, 1, 0, kBadRecordNumber},
        BadTransferCase{"WriteMinus5NotOpen", Transfer::kWrite, 0, -5, kBadRecordNumber},
        BadTransferCase{"ReadNotOpen", Transfer::kRead, 9, 1, kBadFileNameOrNumber},
        BadTransferCase{"WriteNotOpen", Transfer::kWrite, 300, 1, kBadFileNameOrNumber},
        BadTransferCase{"ReadInput", Transfer::kRead, 2, 1, kBadFileMode},
        BadTransferCase{"WriteInput", Transfer::kWrite, 2, 1, kBadFileMode},
        BadTransferCase{"PositionOver32Bits", Transfer::kRead, 1, 8388609, kBadRecordNumber},
        BadTransferCase{"LastRecordNumber", Transfer::kWrite, 1, kMaxRecord, kBadRecordNumber},
        BadTransferCase{"LengthNotOpen", Transfer::kLength, 9, 0, kBadFileNameOrNumber},
        BadTransferCase{"ChannelRecord0NotOpen", Transfer::kChannelRead, 9, 0, kBadRecordNumber},
        BadTransferCase{"ChannelWriteRecord0", Transfer::kChannelWrite, 1, 0, kBadRecordNumber},
        BadTransferCase{"ChannelReadNotOpen", Transfer::kChannelRead, 9, 1, kBadFileNameOrNumber},
        BadTransferCase{"ChannelWriteNotOpen", Transfer::kChannelWrite, 300, 1,
                        kBadFileNameOrNumber},
        BadTransferCase{"ChannelReadInput", Transfer::kChannelRead, 2, 1, kBadFileMode},
        BadTransferCase{"ChannelPositionOver32Bits", Transfer::kChannelRead, 1, 8388609,
                        kBadRecordNumber}),
    vornel::case_words::CaseName{});

// A channel reads the record in one transfer into the file's own buffer, where its views see
// it, and writes back what was changed there in place; once its number is closed and opened
// again on another file, it reads that file.
TEST_F(RecordsTest, AChannelReadsAndWritesTheBufferOfTheFileOpenUnderItsNumber) {
  RecordChannel channel(files_, 1);
  const int reads = host_.calls(HostCall::kPread);
  const std::string_view read = channel.read(2);
  EXPECT_EQ(host_.calls(HostCall::kPread), reads + 1);
  EXPECT_EQ(Text(read), pattern_bytes(600).substr(256, 256));
  EXPECT_EQ(record_.value(), pattern_bytes(600).substr(256, 256));
  // The buffer holds record 2 at this point, so write(1) puts bytes 256 to 511, with the first one
  // changed, over record 1.
  channel.bytes()[0] = 'X';
  channel.write(1);
  Text expected = pattern_bytes(600);
  expected.replace(0, 256, "X" + pattern_bytes(600).substr(257, 255));
  EXPECT_EQ(folder_.read("NOTES2.DAT"), expected);

  folder_.write("OTHER.DAT", Text(256, 'o'));
  files_.close_files({1});
  // The channel outlives the open file: after the close it offers no bytes, and it works again
  // once the number is reopened, without being made anew.
  EXPECT_TRUE(channel.bytes().empty());
  files_.open_file("R", 1, "D:\\OTHER.DAT", 256);
  EXPECT_EQ(Text(channel.read(1)), Text(256, 'o'));
}

TEST_F(RecordsTest, FileLengthOfAnInputFile) {
  EXPECT_EQ(files_.file_length(2), 5);
}

TEST_F(RecordsTest, ClosingFreesTheNumberAndEmptiesItsViews) {
  files_.read_record(1, 1);
  // File 9 is not open, and naming it in the list raises no error.
  files_.close_files({1, 9});
  EXPECT_EQ(record_.value(), "");
  EXPECT_FALSE(record_.is_view());
  EXPECT_EQ(error_of([&] { files_.read_record(1, 1); }), error::kBadFileNameOrNumber);
  // Reopening the number does not revive old views: record_ was detached by the close and stays
  // empty.
  files_.open_file("R", 1, "D:\\NOTES2.DAT", 128);
  EXPECT_EQ(record_.value(), "");
  // An empty list closes all open files, here the reopened file 1 and the input file 2.
  files_.close_files({});
  EXPECT_FALSE(files_.any_open());
  EXPECT_EQ(host_.open_descriptors(), 0u);
  // Closing when nothing is open raises no error either.
  files_.close_files({});
}

TEST_F(RecordsTest, TheSameFileMayBeOpenUnderTwoNumbers) {
  files_.open_file("R", 3, "d:\\notes2.dat", 256);
  TextVar other;
  files_.define_field_views(3, {{256, other}});
  // "changed" has seven letters and the rest of the view is filled with spaces, hence the space as
  // the eighth character checked below.
  files_.set_field("changed", record_);
  files_.write_record(1, 1);
  // No close comes between the write and this read, so write_record must already have put the
  // bytes into the file.
  files_.read_record(3, 1);
  EXPECT_EQ(other.value().substr(0, 8), "changed ");
}

}  // namespace
}  // namespace vornel::testing_files
