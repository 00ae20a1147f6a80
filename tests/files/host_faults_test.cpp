// Every refusal of the host, put in through the fault-injecting seam, raises the error number
// of its row, and no failing operation leaves a descriptor open unless its file stays open.
#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

#include "services/files/record_channel.h"
#include "tests/files/files_fixture.h"
#include "tests/support/case_words.h"
#include "tests/support/fault_injecting_host.h"

namespace vornel::testing_files {
namespace {

// Windows's C library has no errno for a missing medium or a full quota; its host gives ENXIO
// and ENOSPC for them, which read the same.
#ifdef ENOMEDIUM
constexpr int kNoMedium = ENOMEDIUM;
#else
constexpr int kNoMedium = ENXIO;
#endif
#ifdef EDQUOT
constexpr int kNoQuota = EDQUOT;
#else
constexpr int kNoQuota = ENOSPC;
#endif

// The order matters: prepare opens file 1 for the values from kRead on, so an action that does its
// own opening must stand before kRead.
enum class Action {
  kOpenInput,     // D:\NOTES2.DAT for input
  kOpenRandom,    // D:\NOTES2.DAT for random access
  kCreateRandom,  // D:\INDIV2.DAT, missing, for random access
  kRead,          // record 1 of file 1, open on D:\NOTES2.DAT
  kWrite,
  kClose,
  kLength,
  kReadDevice,  // record 1 of file 1, open on the null device
  kWriteDevice,
  kFlush,  // file 1, open on D:\NOTES2.DAT
};

using Repeat = FaultInjectingHostFileSystem::Repeat;
// kOnce fails the nth call alone, so a second attempt by the services succeeds; kAlways also
// refuses the attempts that follow.
constexpr Repeat kOnce = Repeat::kOnce;
constexpr Repeat kAlways = Repeat::kFromThenOn;

struct FaultCase {
  const char* label;
  Action action;
  HostCall call;
  // Counts the calls of this one kind, starting at 1. The fault is set after prepare, so the open
  // that prepares a transfer is never the one that fails.
  int nth;
  int error;  // 0: the transfer is shortened to 10 bytes
  Repeat repeat;
  // 0 means that the action must return without an error, even though the host was disturbed.
  std::uint16_t expected;
  bool stays_open;  // file 1 is still open afterwards
};

void PrintTo(const FaultCase& c, std::ostream* out) {
  *out << c.label;
}

class HostFaultTest : public FilesTest, public testing::WithParamInterface<FaultCase> {
 protected:
  // 600 bytes are two whole records of 256 and the first 88 bytes of a third. The write cases use
  // record 3, so a complete write makes the file longer.
  void SetUp() override { folder_.write("NOTES2.DAT", pattern_bytes(600)); }

  // The records are read and written through a channel kept from the open on, as the pass's
  // loop does, instead of by read_record and write_record.
  bool through_channel_ = false;
  // Empty unless through_channel_ is set; act uses it for the reads and writes whenever it holds a
  // channel.
  std::optional<RecordChannel> channel_;

  // Brings the fixture to the state that the action starts from. The open actions need nothing, as
  // they begin with no file open.
  void prepare(Action action) {
    if (action == Action::kReadDevice || action == Action::kWriteDevice) {
#ifdef _WIN32
      GTEST_SKIP() << "the Windows host opens no device (a device name gives 68)";
#endif
      files_.open_file("R", 1, "C:\\DEV\\NULL", 256);
    } else if (action >= Action::kRead || action == Action::kFlush) {
      files_.open_file("R", 1, "D:\\NOTES2.DAT", 256);
    }
    // The channel is made after the open because it is bound to file 1. Each of the transfer cases
    // opens that file above.
    if (through_channel_) channel_.emplace(files_, 1);
  }

  // Runs the one step under test. Closing, asking for the length and flushing go through files_
  // even when a channel is in use, so the channel cases also check those steps while a channel
  // exists.
  void act(Action action) {
    switch (action) {
      case Action::kOpenInput:
        return files_.open_file("I", 1, "D:\\NOTES2.DAT", -1);
      case Action::kOpenRandom:
        return files_.open_file("R", 1, "D:\\NOTES2.DAT", 256);
      case Action::kCreateRandom:
        return files_.open_file("R", 1, "D:\\INDIV2.DAT", 92);
      case Action::kRead:
      case Action::kReadDevice:
        if (channel_) {
          (void)channel_->read(1);
          return;
        }
        return files_.read_record(1, 1);
      case Action::kWrite:
      case Action::kWriteDevice:
        if (channel_) return channel_->write(3);
        return files_.write_record(1, 3);
      case Action::kClose:
        return files_.close_files({1});
      case Action::kLength:
        (void)files_.file_length(1);
        return;
      case Action::kFlush:
        (void)files_.flush_file(1);
        return;
    }
  }

  // Checks one row: prepare the file, set the fault, run the action, then compare the error
  // number, the open files and the host's descriptors.
  void check_the_row() {
    const FaultCase& c = GetParam();
    prepare(c.action);
    // GTEST_SKIP returns from prepare only, so the skip has to be noticed here before the action
    // runs.
    if (IsSkipped()) return;
    if (c.error == 0) {
      // A shortened transfer is no error of the host: it moves 10 bytes and reports them, and the
      // repeat field of the row plays no part.
      host_.shorten(c.call, c.nth, 10);
    } else {
      host_.fail(c.call, c.nth, c.error, c.repeat);
    }
    EXPECT_EQ(error_of([&] { act(c.action); }), c.expected);
    // The fault is lifted before the checks, so that a kAlways row cannot refuse any later call to
    // the host.
    host_.heal();
    EXPECT_EQ(files_.any_open(), c.stays_open);
    // The services' own list and the host's count must agree. A failed open that forgot to close
    // its descriptor would pass the check above and fail here.
    EXPECT_EQ(host_.open_descriptors(), c.stays_open ? 1u : 0u);
    // A refused write leaves the file as it was.
    if (c.action == Action::kWrite && c.stays_open && c.expected != 0) {
      EXPECT_EQ(folder_.read("NOTES2.DAT"), pattern_bytes(600));
    }
  }
};

TEST_P(HostFaultTest, RaisesTheNumberOfItsRow) {
  check_the_row();
}

using namespace error;
constexpr std::uint16_t k75 = kPathFileAccessError;
constexpr HostCall kOpen = HostCall::kOpen;
constexpr HostCall kList = HostCall::kListDirectory;
constexpr HostCall kStatus = HostCall::kStatus;
constexpr HostCall kPread = HostCall::kPread;
constexpr HostCall kPwrite = HostCall::kPwrite;
// Plain kClose is the host's call from here on; the step under test needs its scope,
// Action::kClose.
constexpr HostCall kClose = HostCall::kClose;
constexpr HostCall kSyncData = HostCall::kSyncData;

// The same errno reads differently by the call that meets it: ENOENT gives kFileNotFound on the
// open but kPathNotFound on the listing of the folder. Each fault occurs once and still raises its
// error, so an input open is not tried again with other access.
INSTANTIATE_TEST_SUITE_P(
    InputOpen, HostFaultTest,
    testing::Values(
        FaultCase{"Missing", Action::kOpenInput, kOpen, 1, ENOENT, kOnce, kFileNotFound, false},
        FaultCase{"NotADirectory", Action::kOpenInput, kOpen, 1, ENOTDIR, kOnce, kPathNotFound,
                  false},
        FaultCase{"FolderMissing", Action::kOpenInput, kList, 1, ENOENT, kOnce, kPathNotFound,
                  false},
        FaultCase{"Access", Action::kOpenInput, kOpen, 1, EACCES, kOnce, k75, false},
        FaultCase{"NotPermitted", Action::kOpenInput, kOpen, 1, EPERM, kOnce, k75, false},
        FaultCase{"IsDirectory", Action::kOpenInput, kOpen, 1, EISDIR, kOnce, k75, false},
        FaultCase{"Busy", Action::kOpenInput, kOpen, 1, EBUSY, kOnce, kPermissionDenied, false},
        FaultCase{"TextBusy", Action::kOpenInput, kOpen, 1, ETXTBSY, kOnce, kPermissionDenied,
                  false},
        FaultCase{"NoHandle", Action::kOpenInput, kOpen, 1, EMFILE, kOnce, kFileNotFound, false},
        FaultCase{"NoSystemHandle", Action::kOpenInput, kOpen, 1, ENFILE, kOnce, kFileNotFound,
                  false},
        FaultCase{"NoHandleToList", Action::kOpenInput, kList, 1, EMFILE, kOnce, kFileNotFound,
                  false},
        FaultCase{"ReadOnlyMedium", Action::kOpenInput, kOpen, 1, EROFS, kOnce, k75, false},
        FaultCase{"DeviceError", Action::kOpenInput, kOpen, 1, EIO, kOnce, kDeviceIoError, false},
        FaultCase{"ListError", Action::kOpenInput, kList, 1, EIO, kOnce, kDeviceIoError, false},
        FaultCase{"StatusError", Action::kOpenInput, kStatus, 1, EIO, kOnce, kDeviceIoError, false},
        FaultCase{"NoMedium", Action::kOpenInput, kOpen, 1, kNoMedium, kOnce, kDiskNotReady, false},
        FaultCase{"NoDevice", Action::kOpenInput, kOpen, 1, ENXIO, kOnce, kDiskNotReady, false},
        FaultCase{"NoUnit", Action::kOpenInput, kOpen, 1, ENODEV, kOnce, kDeviceUnavailable, false},
        FaultCase{"NameTooLong", Action::kOpenInput, kOpen, 1, ENAMETOOLONG, kOnce, kPathNotFound,
                  false},
        FaultCase{"Other", Action::kOpenInput, kOpen, 1, EINVAL, kOnce, kFileNotFound, false}),
    vornel::case_words::CaseName{});

// A random open refused with EACCES is tried again with less access, so a single refusal ends in
// an open file and the failing row needs kAlways. EMFILE, EIO and EINVAL end the open at once. For
// a missing file the second open creates it, the first close ends that step and the third open
// reopens it for use. ENOSPC while creating means kTooManyFiles, not kDiskFull as it does on a
// write.
INSTANTIATE_TEST_SUITE_P(
    RandomOpen, HostFaultTest,
    testing::Values(
        FaultCase{"ReadWriteRefused", Action::kOpenRandom, kOpen, 1, EACCES, kOnce, 0, true},
        FaultCase{"ReadOnlyMediumAlways", Action::kOpenRandom, kOpen, 1, EROFS, kAlways, k75,
                  false},
        FaultCase{"AllAccessRefused", Action::kOpenRandom, kOpen, 1, EACCES, kAlways, k75, false},
        FaultCase{"AlwaysBusy", Action::kOpenRandom, kOpen, 1, EBUSY, kAlways, kPermissionDenied,
                  false},
        FaultCase{"NoHandle", Action::kOpenRandom, kOpen, 1, EMFILE, kOnce, k75, false},
        FaultCase{"DeviceError", Action::kOpenRandom, kOpen, 1, EIO, kOnce, kDeviceIoError, false},
        FaultCase{"NoMedium", Action::kOpenRandom, kOpen, 1, kNoMedium, kOnce, kDiskNotReady,
                  false},
        FaultCase{"NoUnit", Action::kOpenRandom, kOpen, 1, ENODEV, kOnce, kDeviceUnavailable,
                  false},
        FaultCase{"FolderMissing", Action::kOpenRandom, kList, 1, ENOTDIR, kOnce, kPathNotFound,
                  false},
        FaultCase{"Other", Action::kOpenRandom, kOpen, 1, EINVAL, kOnce, k75, false},
        // The open that creates the missing file is the second.
        FaultCase{"CreateNoEntry", Action::kCreateRandom, kOpen, 2, ENOSPC, kOnce, kTooManyFiles,
                  false},
        FaultCase{"CreateNoQuota", Action::kCreateRandom, kOpen, 2, kNoQuota, kOnce, kTooManyFiles,
                  false},
        FaultCase{"CreateAccess", Action::kCreateRandom, kOpen, 2, EACCES, kOnce, k75, false},
        FaultCase{"CreateReadOnlyMedium", Action::kCreateRandom, kOpen, 2, EROFS, kOnce, k75,
                  false},
        FaultCase{"CreateMissing", Action::kCreateRandom, kOpen, 2, ENOENT, kOnce, kFileNotFound,
                  false},
        FaultCase{"CreateFolderMissing", Action::kCreateRandom, kOpen, 2, ENOTDIR, kOnce, k75,
                  false},
        FaultCase{"CreateDeviceError", Action::kCreateRandom, kOpen, 2, EIO, kOnce, kDeviceIoError,
                  false},
        FaultCase{"CreatedFileCloseFails", Action::kCreateRandom, kClose, 1, EIO, kOnce,
                  kDeviceIoError, false},
        FaultCase{"ReopenMissing", Action::kCreateRandom, kOpen, 3, ENOENT, kOnce, kFileNotFound,
                  false},
        FaultCase{"ReopenRefusedThenWriteOnly", Action::kCreateRandom, kOpen, 3, EACCES, kOnce, 0,
                  true},
        FaultCase{"ReopenAlwaysRefused", Action::kCreateRandom, kOpen, 3, EACCES, kAlways, k75,
                  false},
        FaultCase{"ReopenOther", Action::kCreateRandom, kOpen, 3, EINVAL, kOnce, k75, false}),
    vornel::case_words::CaseName{});

// Both fixtures below share these rows. ENOSPC, EDQUOT and EFBIG close the file, while the other
// refused reads, writes and flushes leave it open. A close that fails still gives up the file.
// EINTR is retried by a write and a flush but is an error on a close. On the device, EACCES, EBADF
// and ENOSPC all read as kDeviceIoError, and ENOSPC closes it even so.
const auto kTransferCases = testing::Values(
    FaultCase{"ReadDeviceError", Action::kRead, kPread, 1, EIO, kOnce, kDeviceIoError, true},
    FaultCase{"ReadAccess", Action::kRead, kPread, 1, EACCES, kOnce, k75, true},
    FaultCase{"ReadWriteOnly", Action::kRead, kPread, 1, EBADF, kOnce, k75, true},
    FaultCase{"ReadBusy", Action::kRead, kPread, 1, EBUSY, kOnce, kPermissionDenied, true},
    FaultCase{"ReadNoMedium", Action::kRead, kPread, 1, kNoMedium, kOnce, kDiskNotReady, true},
    FaultCase{"ReadOther", Action::kRead, kPread, 1, EINVAL, kOnce, k75, true},
    FaultCase{"ReadShort", Action::kRead, kPread, 1, 0, kOnce, 0, true},
    FaultCase{"DeviceReadRefused", Action::kReadDevice, kPread, 1, EACCES, kOnce, kDeviceIoError,
              true},
    FaultCase{"DeviceReadBusy", Action::kReadDevice, kPread, 1, EBUSY, kOnce, kPermissionDenied,
              true},
    FaultCase{"WriteNoSpace", Action::kWrite, kPwrite, 1, ENOSPC, kOnce, kDiskFull, false},
    FaultCase{"WriteNoQuota", Action::kWrite, kPwrite, 1, kNoQuota, kOnce, kDiskFull, false},
    FaultCase{"WriteTooLarge", Action::kWrite, kPwrite, 1, EFBIG, kOnce, kDiskFull, false},
    // A short transfer goes on with the rest of the record.
    FaultCase{"WriteShort", Action::kWrite, kPwrite, 1, 0, kOnce, 0, true},
    FaultCase{"WriteInterrupted", Action::kWrite, kPwrite, 1, EINTR, kOnce, 0, true},
    FaultCase{"WriteReadOnlyMedium", Action::kWrite, kPwrite, 1, EROFS, kOnce, kPermissionDenied,
              true},
    FaultCase{"WriteReadOnlyFile", Action::kWrite, kPwrite, 1, EBADF, kOnce, k75, true},
    FaultCase{"WriteAccess", Action::kWrite, kPwrite, 1, EACCES, kOnce, k75, true},
    FaultCase{"WriteBusy", Action::kWrite, kPwrite, 1, EBUSY, kOnce, kPermissionDenied, true},
    FaultCase{"WriteDeviceError", Action::kWrite, kPwrite, 1, EIO, kOnce, kDeviceIoError, true},
    FaultCase{"WriteNoUnit", Action::kWrite, kPwrite, 1, ENODEV, kOnce, kDeviceUnavailable, true},
    FaultCase{"DeviceWriteShort", Action::kWriteDevice, kPwrite, 1, 0, kOnce, 0, true},
    FaultCase{"DeviceWriteNoSpace", Action::kWriteDevice, kPwrite, 1, ENOSPC, kOnce, kDeviceIoError,
              false},
    FaultCase{"DeviceWriteRefused", Action::kWriteDevice, kPwrite, 1, EBADF, kOnce, kDeviceIoError,
              true},
    FaultCase{"CloseDeviceError", Action::kClose, kClose, 1, EIO, kOnce, kDeviceIoError, false},
    FaultCase{"CloseBusy", Action::kClose, kClose, 1, EBUSY, kOnce, kPermissionDenied, false},
    FaultCase{"CloseOther", Action::kClose, kClose, 1, EINTR, kOnce, k75, false},
    FaultCase{"LengthRefused", Action::kLength, kStatus, 1, EIO, kOnce, kBadRecordNumber, true},
    // A flush is refused as a write is.
    FaultCase{"FlushDeviceError", Action::kFlush, kSyncData, 1, EIO, kOnce, kDeviceIoError, true},
    FaultCase{"FlushReadOnlyMedium", Action::kFlush, kSyncData, 1, EROFS, kOnce, kPermissionDenied,
              true},
    FaultCase{"FlushNoSpace", Action::kFlush, kSyncData, 1, ENOSPC, kOnce, kDiskFull, false},
    FaultCase{"FlushInterrupted", Action::kFlush, kSyncData, 1, EINTR, kOnce, 0, true});

INSTANTIATE_TEST_SUITE_P(Transfers, HostFaultTest, kTransferCases, vornel::case_words::CaseName{});

// The same refusals met by a loop's channel raise the same numbers and close the same files.
class ChannelFaultTest : public HostFaultTest {
 protected:
  // Set in the constructor, so it holds before the test body calls prepare, which decides by it
  // whether to make the channel.
  ChannelFaultTest() { through_channel_ = true; }
};

// GoogleTest runs a TEST_P only for the fixture it names, so the check has to be stated again for
// the derived one.
TEST_P(ChannelFaultTest, RaisesTheNumberOfItsRow) {
  check_the_row();
}

// Only the transfer rows are used: the open rows have no open file to which a channel could be
// bound.
INSTANTIATE_TEST_SUITE_P(Transfers, ChannelFaultTest, kTransferCases,
                         vornel::case_words::CaseName{});

// A record that goes out or comes in in pieces arrives whole, byte for byte.
TEST_F(HostFaultTest, ATransferInPiecesMovesTheWholeRecord) {
  // A TEST_F has no parameter, so the tests of this kind must not call check_the_row, which uses
  // GetParam. SetUp still writes the 600 bytes.
  files_.open_file("R", 1, "D:\\NOTES2.DAT", 256);
  // Record 2 arrives as 10 bytes and then the other 246.
  host_.shorten(HostCall::kPread, 1, 10);
  files_.read_record(1, 2);
  host_.shorten(HostCall::kPwrite, 1, 10);
  // The write moves 10 bytes, is interrupted on its second call and must go on at byte 10, neither
  // starting over nor skipping a piece.
  host_.fail(HostCall::kPwrite, 2, EINTR);
  files_.write_record(1, 3);
  const Text bytes = pattern_bytes(600);
  // The buffer still holds record 2, bytes 256 to 511, and goes out as record 3 at offset 512. It
  // replaces the 88 bytes there and makes the file 768 bytes long.
  EXPECT_EQ(folder_.read("NOTES2.DAT"), bytes.substr(0, 512) + bytes.substr(256, 256));
}

// A read that the host gives in pieces (a short transfer, then an interrupted one) goes on
// until the record is whole: the record buffer holds the record's bytes, the last piece
// included, wherever the pieces break.
struct PiecesCase {
  const char* label;
  // Must be smaller than what the record has left in the file, or the first read would not be
  // short.
  std::size_t first_piece;
  bool then_interrupted;
  std::int32_t record;
};

void PrintTo(const PiecesCase& c, std::ostream* out) {
  *out << c.label;
}

class ReadInPieces : public FilesTest, public testing::WithParamInterface<PiecesCase> {};

TEST_P(ReadInPieces, FillsTheBufferWithTheRecordsBytes) {
  const PiecesCase& c = GetParam();
  folder_.write("NOTES2.DAT", pattern_bytes(600));
  TextVar record;
  files_.open_file("R", 1, "D:\\NOTES2.DAT", 256);
  // The view spans the whole buffer, so the test sees each byte that the pieces put there.
  files_.define_field_views(1, {{256, record}});
  host_.shorten(HostCall::kPread, 1, c.first_piece);
  // The interruption hits the second read, after first_piece bytes have already arrived; those
  // bytes must not be lost or read twice.
  if (c.then_interrupted) host_.fail(HostCall::kPread, 2, EINTR);
  files_.read_record(1, c.record);
  const Text bytes = pattern_bytes(600);
  const std::size_t start = static_cast<std::size_t>(c.record - 1) * 256;
  // For record 3 the start is 512 and only 88 bytes remain, so substr returns fewer than 256 and
  // the resize adds 168 NULs.
  Text expected = bytes.substr(start, 256);
  expected.resize(256, '\0');  // past the end of the file the record reads as NULs
  EXPECT_EQ(record.value(), expected);
}

// The breaks fall at both edges of a record, leaving 255 bytes or a single one for the next call.
// In the last case 20 bytes come first, then 68, and then the file ends.
INSTANTIATE_TEST_SUITE_P(Pieces, ReadInPieces,
                         testing::Values(PiecesCase{"OneByteFirst", 1, false, 2},
                                         PiecesCase{"AllButOneByte", 255, false, 1},
                                         PiecesCase{"ShortThenInterrupted", 10, true, 2},
                                         PiecesCase{"ShortBeforeTheEnd", 20, false, 3}),
                         vornel::case_words::CaseName{});

TEST_F(HostFaultTest, AFullDiskAfterPartOfARecordClosesTheFile) {
  files_.open_file("R", 1, "D:\\NOTES2.DAT", 256);
  host_.shorten(HostCall::kPwrite, 1, 10);
  // The first 10 bytes are already out when the disk is full. The error must still be raised and
  // the file closed, just as when the first call fails.
  host_.fail(HostCall::kPwrite, 2, ENOSPC);
  EXPECT_EQ(error_of([&] { files_.write_record(1, 3); }), error::kDiskFull);
  EXPECT_FALSE(files_.any_open());
  EXPECT_EQ(host_.open_descriptors(), 0u);
}

// A random file that opens only with less access opens without error; the host itself then
// refuses the transfer that the descriptor's access does not allow.
TEST_F(HostFaultTest, ARandomFileOpenedOnlyForReadingFailsAtItsFirstWrite) {
  // The open tries read and write, then write only, then read only. With the first two refused,
  // the third attempt succeeds and nothing is raised yet.
  host_.fail(HostCall::kOpen, 1, EACCES);  // read and write
  host_.fail(HostCall::kOpen, 2, EROFS);   // write only
  files_.open_file("R", 1, "D:\\NOTES2.DAT", 256);
  files_.read_record(1, 1);
  // No fault is set for this write: the descriptor itself allows only reading, so the refusal
  // comes from the real host.
  EXPECT_EQ(error_of([&] { files_.write_record(1, 1); }), error::kPathFileAccessError);
  // A refusal for lack of access does not close the file, unlike a full disk.
  EXPECT_EQ(host_.open_descriptors(), 1u);
  EXPECT_EQ(folder_.read("NOTES2.DAT"), pattern_bytes(600));
}

TEST_F(HostFaultTest, ARandomFileOpenedOnlyForWritingFailsAtItsFirstRead) {
  // Only the first attempt is refused, so the second one, for writing only, is the one that stays.
  host_.fail(HostCall::kOpen, 1, EACCES);
  files_.open_file("R", 1, "D:\\NOTES2.DAT", 256);
  EXPECT_EQ(error_of([&] { files_.read_record(1, 1); }), error::kPathFileAccessError);
  // The failed read leaves the file usable. Record 4 covers bytes 768 to 1023, so the length
  // becomes 4 * 256 = 1024.
  files_.write_record(1, 4);
  EXPECT_EQ(files_.file_length(1), 1024);
}

TEST_F(HostFaultTest, CloseAllClosesEveryFileWhenOneCloseFails) {
  folder_.write("INDIV2.DAT", pattern_bytes(92));
  files_.open_file("R", 1, "D:\\NOTES2.DAT", 256);
  files_.open_file("R", 2, "D:\\INDIV2.DAT", 92);
  // Only one of the two closes fails. The other file must be closed as well before the error is
  // raised, and the file whose close failed must not stay in the list.
  host_.fail(HostCall::kClose, 1, EIO);
  EXPECT_EQ(error_of([&] { files_.close_files({}); }), error::kDeviceIoError);
  EXPECT_FALSE(files_.any_open());
  EXPECT_EQ(host_.open_descriptors(), 0u);
}

}  // namespace
}  // namespace vornel::testing_files
