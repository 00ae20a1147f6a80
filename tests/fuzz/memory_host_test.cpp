// The in-memory host must answer as the real one does, or the fuzzers would test the services
// against a host that does not exist: each case runs the same calls on both, over the same
// tree, and compares what came back. Read-only files, which root may write anyway, and the
// write log are checked on the in-memory host alone.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "services/files/host_file_system.h"
#include "services/platform/posix/posix_host_file_system.h"
#include "tests/support/memory_host_file_system.h"
#include "tests/support/scratch_path.h"

namespace vornel::fuzz {
namespace {

// The tree of every case: a folder "d" holding "inner", a 600-byte file "f".
class BothHosts : public ::testing::Test {
 protected:
  // Builds the same tree twice under the same absolute path, once on disk and once in memory, so
  // that one root string serves both hosts. Each ofstream is a temporary that closes at the end of
  // its statement, so the 600 bytes are on disk before a case reads them.
  void SetUp() override {
    root_ = vornel::testing::make_scratch_folder("vnmem").string();
    std::filesystem::create_directories(root_ + "/d/inner");
    std::ofstream(root_ + "/f") << std::string(600, 'x');
    memory_.add_folder(root_ + "/d/inner");
    memory_.add_file(root_ + "/f", std::string(600, 'x'));
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  std::string root_;
  PosixHostFileSystem posix_{""};
  MemoryHostFileSystem memory_;
};

// The opens the cases make.
constexpr HostOpenMode kRead{HostAccess::kRead, HostCreation::kOpenExisting};
constexpr HostOpenMode kWrite{HostAccess::kWrite, HostCreation::kOpenExisting};
constexpr HostOpenMode kReadWrite{HostAccess::kReadWrite, HostCreation::kOpenExisting};
constexpr HostOpenMode kReadWriteOrCreate{HostAccess::kReadWrite, HostCreation::kOpenOrCreate};
constexpr HostOpenMode kCreateNew{HostAccess::kWrite, HostCreation::kCreateNew};
constexpr HostOpenMode kTruncate{HostAccess::kWrite, HostCreation::kCreateOrTruncate};

// A transcript of what the calls gave back: results, sizes and bytes, one per line.
using Steps = std::function<void(HostFileSystem&, const std::string& root, std::ostream&)>;

// The name becomes the last part of the test's name, so it must be unique in the table and made of
// characters GoogleTest accepts there.
struct ParityCase {
  const char* name;
  Steps steps;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the case's name in a
// failure instead of the bytes of the struct.
void PrintTo(const ParityCase& c, std::ostream* out) {
  *out << c.name;
}

// Writes 0 for any descriptor, since the two hosts may number theirs differently, but keeps a
// negative result as it is, so the exact error is compared. A successful open is closed here, as
// the check for open descriptors after the case needs.
void opened(HostFileSystem& host, const std::string& path, HostOpenMode mode, std::ostream& out) {
  int fd = host.open(path, mode);
  out << "open " << (fd >= 0 ? 0 : fd);
  if (fd >= 0) {
    HostStatus status = host.status(fd);
    out << " kind " << static_cast<int>(status.kind);
    // A folder's size is the file system's own business.
    if (status.kind != HostFileKind::kDirectory) out << " size " << status.size;
    out << " close " << host.close(fd);
  }
  out << "\n";
}

// The steps of one case share a tree and run in order, so a later step sees what an earlier one
// changed; the next case gets a fresh tree.
const ParityCase kParityCases[] = {
    {"OpenRefusals",
     [](HostFileSystem& host, const std::string& root, std::ostream& out) {
       opened(host, root + "/missing", kRead, out);
       opened(host, root + "/nofolder/x", kReadWriteOrCreate, out);
       opened(host, root + "/f/x", kRead, out);
       opened(host, root + "/d", kReadWrite, out);
       opened(host, root + "/d", kWrite, out);
       opened(host, root + "/f", kCreateNew, out);
       opened(host, "", kRead, out);
     }},
    {"OpenKinds",
     [](HostFileSystem& host, const std::string& root, std::ostream& out) {
       opened(host, root + "/d", kRead, out);
       opened(host, root + "/f", kReadWrite, out);
       opened(host, root + "/./d/../f", kRead, out);
       opened(host, root + "/new", kReadWriteOrCreate, out);
       // Comes last because it empties "f": the earlier opens of the file report size 600, this
       // one 0.
       opened(host, root + "/f", kTruncate, out);
     }},
    {"Transfers",
     [](HostFileSystem& host, const std::string& root, std::ostream& out) {
       int fd = host.open(root + "/f", kReadWrite);
       char bytes[256] = {};
       // The file holds 600 bytes, so a read of 256 at 512 is cut to 88, and one at 4000, past the
       // end, gives 0.
       out << host.pread(fd, bytes, 256, 512) << " " << host.pread(fd, bytes, 256, 4000) << "\n";
       // Writing past the end grows the file to 1002 bytes and leaves a gap of zeros from 600 to
       // 999.
       out << host.pwrite(fd, "ab", 2, 1000) << " size " << host.status(fd).size << "\n";
       // Only 4 of the 8 bytes asked for exist: two zeros of the gap, then "ab". The explicit
       // length keeps the zeros in the transcript.
       out << host.pread(fd, bytes, 8, 998) << " " << std::string(bytes, 4) << "\n";
       // The second close and the status use a closed descriptor on purpose, to compare the
       // errors. The operands of << run from left to right since C++17, so the first close does
       // come first.
       out << host.close(fd) << " " << host.close(fd) << " " << host.status(fd).result << "\n";
     }},
    {"TransfersAgainstTheAccess",
     [](HostFileSystem& host, const std::string& root, std::ostream& out) {
       char byte = 0;
       int reader = host.open(root + "/f", kRead);
       int writer = host.open(root + "/f", kWrite);
       int folder = host.open(root + "/d", kRead);
       // Each transfer should be refused: writing through a read-only descriptor, reading through
       // a write-only one, reading a folder as bytes, and using 99, a number taken not to be open.
       out << host.pwrite(reader, "a", 1, 0) << " " << host.pread(writer, &byte, 1, 0) << " "
           << host.pread(folder, &byte, 1, 0) << " " << host.pread(99, &byte, 1, 0) << "\n";
       out << host.close(reader) << host.close(writer) << host.close(folder) << "\n";
     }},
    {"Listings",
     [](HostFileSystem& host, const std::string& root, std::ostream& out) {
       for (const char* path : {"", "/d", "/d/inner", "/f", "/missing", "/missing/x"}) {
         HostListing listing = host.list_directory(root + path);
         // A real directory is listed in no fixed order, so the names are sorted before they are
         // compared.
         std::sort(listing.names.begin(), listing.names.end());
         out << path << " " << listing.result;
         for (const std::string& name : listing.names) out << " " << name;
         out << "\n";
       }
     }},
};

class Parity : public BothHosts, public ::testing::WithParamInterface<ParityCase> {};

// The real host's transcript is the expected value; the numbers worked out beside the cases are
// not asserted separately.
TEST_P(Parity, BothHostsAnswerAlike) {
  std::ostringstream real, in_memory;
  GetParam().steps(posix_, root_, real);
  GetParam().steps(memory_, root_, in_memory);
  EXPECT_EQ(in_memory.str(), real.str());
  EXPECT_EQ(memory_.open_descriptors(), 0u);
}

INSTANTIATE_TEST_SUITE_P(MemoryHost, Parity, ::testing::ValuesIn(kParityCases),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(MemoryHost, ReadOnlyFileRefusesWritingOpensAndKeepsItsBytes) {
  MemoryHostFileSystem host;
  host.add_file("/p/notes", "abc", true);
  EXPECT_EQ(host.open("/p/notes", kReadWrite), -EACCES);
  // The refusal must come before the truncation, or the bytes checked below would be gone.
  EXPECT_EQ(host.open("/p/notes", kTruncate), -EACCES);
  int fd = host.open("/p/notes", kRead);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(host.close(fd), 0);
  EXPECT_EQ(host.file("/p/notes"), "abc");
  EXPECT_TRUE(host.writes().empty());
}

TEST(MemoryHost, LogsEachWriteAndAnswersForTheWorkingDirectory) {
  MemoryHostFileSystem host("D=/srv", "/home/user");
  EXPECT_EQ(host.open("notes", kReadWriteOrCreate), -ENOENT);  // no such folder yet
  host.add_folder("/home/user");
  int fd = host.open("notes", kReadWriteOrCreate);
  ASSERT_GE(fd, 0);
  // Two bytes at offset 256 of an empty file make it 258 long, the size checked below.
  EXPECT_EQ(host.pwrite(fd, "xy", 2, 256), 2);
  EXPECT_EQ(host.close(fd), 0);
  // An ASSERT, because the lines after it index the first entry of the log.
  ASSERT_EQ(host.writes().size(), 1u);
  EXPECT_EQ(host.writes()[0].path, "/home/user/notes");
  EXPECT_EQ(host.writes()[0].offset, 256);
  EXPECT_EQ(host.file("/home/user/notes")->size(), 258u);
  EXPECT_EQ(host.working_directory().path, "/home/user");
  EXPECT_EQ(host.drive_mappings(), "D=/srv");
  EXPECT_EQ(MemoryHostFileSystem("", "").working_directory().result, -ENOENT);
}

TEST(MemoryHost, FolderThatCannotBeListedIsStillThere) {
  MemoryHostFileSystem host;
  host.add_folder("/secret", false);
  host.add_file("/secret/f", "1");
  EXPECT_EQ(host.list_directory("/secret").result, -EACCES);
  EXPECT_EQ(host.file("/secret/f"), "1");
  EXPECT_FALSE(host.add_file("/secret/f/g", ""));  // a file stands where a folder would
}

}  // namespace
}  // namespace vornel::fuzz
