// The read-only host: which opens reach the real host, and that nothing is ever written.
#include <gtest/gtest.h>

#include <cerrno>

#include "repair/check_mode.h"
#include "services/platform/posix/posix_host_file_system.h"
#include "tests/repair/case_name.h"
#include "tests/repair/program_run.h"
#include "tests/support/fault_injecting_host.h"
#include "tools/dataset/files.h"

namespace vornel::testing {
namespace {

// Checks that a ReadOnlyHostFileSystem passes on only the opens that read an existing file. It is
// stacked on a counting host, which sits on the real POSIX one, so a test sees both the answer and
// whether the call went further down. Each case works in its own temporary folder and ends by
// comparing the files there with what it started from.
struct OpenCase {
  const char* name;
  friend void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }
  const char* file;
  HostOpenMode mode;
  bool opens;
};

class ReadOnlyOpen : public ::testing::TestWithParam<OpenCase> {};

TEST_P(ReadOnlyOpen, PassesOnlyOpensThatCannotChangeAFile) {
  const OpenCase& c = GetParam();
  TempFolder folder;
  dataset::write_file(folder.path() / "NOTES2.DAT", {'a', 'b'});
  PosixHostFileSystem posix{""};
  FaultInjectingHostFileSystem counted{posix};
  ReadOnlyHostFileSystem host{counted};

  int fd = host.open((folder.path() / c.file).string(), c.mode);

  if (c.opens) {
    ASSERT_GE(fd, 0);
    char byte = 'z';
    // Even a descriptor from a permitted open takes no write: the answer is a negative error
    // number and the file keeps its bytes.
    EXPECT_EQ(host.pwrite(fd, &byte, 1, 0), -EBADF);
    EXPECT_EQ(host.close(fd), 0);
  } else {
    EXPECT_EQ(fd, -EACCES);
    // The refusal has to come before the host is asked, since an open that creates or truncates
    // changes the folder by itself, without any write.
    EXPECT_EQ(counted.calls(HostCall::kOpen), 0) << "the open reached the host";
  }
  EXPECT_EQ(dataset::read_file(folder.path() / "NOTES2.DAT"), (dataset::Bytes{'a', 'b'}));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "NEW.DAT"));
}

// Read access alone is not enough: with kCreateOrTruncate it would empty NOTES2.DAT and with
// kOpenOrCreate it would make NEW.DAT, so both are refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadOnlyOpen,
    ::testing::Values(
        OpenCase{"ReadOnly", "NOTES2.DAT", {HostAccess::kRead, HostCreation::kOpenExisting}, true},
        OpenCase{"ReadWrite",
                 "NOTES2.DAT",
                 {HostAccess::kReadWrite, HostCreation::kOpenExisting},
                 false},
        OpenCase{
            "WriteOnly", "NOTES2.DAT", {HostAccess::kWrite, HostCreation::kOpenExisting}, false},
        OpenCase{
            "Truncate", "NOTES2.DAT", {HostAccess::kRead, HostCreation::kCreateOrTruncate}, false},
        OpenCase{"Create", "NEW.DAT", {HostAccess::kRead, HostCreation::kOpenOrCreate}, false},
        OpenCase{"CreateNew", "NEW.DAT", {HostAccess::kWrite, HostCreation::kCreateNew}, false}),
    CaseName{});

}  // namespace
}  // namespace vornel::testing
