// The Windows host file system's held folders, file identities and locks on real files: a
// held folder cannot be renamed; its files are opened and looked at by name; status_in gives
// the identity an open descriptor has; hard links are counted; a lock is refused while another
// handle writes the file, and keeps every later writer out.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "services/platform/win32/win32_host_file_system.h"
#include "tests/win32/files/win32_scratch.h"

namespace vornel {
namespace {

using testing_win32::ScratchFolder;

constexpr HostOpenMode kReadExisting{HostAccess::kRead, HostCreation::kOpenExisting};
constexpr HostOpenMode kWriteExisting{HostAccess::kReadWrite, HostCreation::kOpenExisting};

class Win32HeldFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.make_folder("PAF");
    folder_.write("PAF/NOTES2.DAT", "notes");
    folder_.write("PAF/INDIV2.DAT", "people");
  }
  // Another program's handle of the file, with the access and sharing it asks for.
  HANDLE other_handle(const std::string& below, DWORD access, DWORD sharing) const {
    return CreateFileW(folder_.wide(below).c_str(), access, sharing, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  }

  ScratchFolder folder_;
  Win32HostFileSystem host_;
};

TEST_F(Win32HeldFolder, CannotBeRenamedWhileHeldAndCanOnceLetGo) {
  const int held = host_.open_folder(folder_.path("PAF"));
  ASSERT_GE(held, 0);
  EXPECT_FALSE(MoveFileW(folder_.wide("PAF").c_str(), folder_.wide("MOVED").c_str()));
  EXPECT_EQ(folder_.read("PAF/NOTES2.DAT"), "notes");
  EXPECT_EQ(host_.close(held), 0);
  EXPECT_TRUE(MoveFileW(folder_.wide("PAF").c_str(), folder_.wide("MOVED").c_str()));
}

TEST_F(Win32HeldFolder, AFileIsNotAFolderToHold) {
  EXPECT_EQ(host_.open_folder(folder_.path("PAF/NOTES2.DAT")), -ENOTDIR);
  EXPECT_LT(host_.open_folder(folder_.path("NONE")), 0);
}

TEST_F(Win32HeldFolder, OpenInAndListFolderFindTheFilesOfTheHeldFolder) {
  const int held = host_.open_folder(folder_.path("PAF"));
  ASSERT_GE(held, 0);
  const int fd = host_.open_in(held, "NOTES2.DAT", kReadExisting);
  ASSERT_GE(fd, 0);
  char bytes[8] = {};
  EXPECT_EQ(host_.pread(fd, bytes, sizeof bytes, 0), 5);
  EXPECT_EQ(std::string(bytes, 5), "notes");
  EXPECT_LT(host_.open_in(held, "MISSING.DAT", kReadExisting), 0);
  EXPECT_EQ(host_.open_in(held, "../PAF/NOTES2.DAT", kReadExisting), -EBADF);  // one name only
  EXPECT_EQ(host_.open_in(fd, "NOTES2.DAT", kReadExisting), -EBADF);  // a file holds no names
  HostListing listing = host_.list_folder(held);
  EXPECT_EQ(listing.result, 0);
  std::sort(listing.names.begin(), listing.names.end());
  EXPECT_EQ(listing.names, (std::vector<std::string>{"INDIV2.DAT", "NOTES2.DAT"}));
  EXPECT_EQ(host_.close(fd), 0);
  EXPECT_EQ(host_.close(held), 0);
}

TEST_F(Win32HeldFolder, StatusInGivesTheIdentityOfTheFileTheNameLeadsTo) {
  const int held = host_.open_folder(folder_.path("PAF"));
  ASSERT_GE(held, 0);
  const int fd = host_.open_in(held, "NOTES2.DAT", kReadExisting);
  ASSERT_GE(fd, 0);
  const HostStatus open_status = host_.status(fd);
  const HostStatus named = host_.status_in(held, "NOTES2.DAT");
  const HostStatus other = host_.status_in(held, "INDIV2.DAT");
  ASSERT_EQ(named.result, 0);
  ASSERT_EQ(other.result, 0);
  EXPECT_EQ(named.id, open_status.id);
  EXPECT_EQ(named.kind, HostFileKind::kRegular);
  EXPECT_EQ(named.size, 5);
  EXPECT_NE(other.id, open_status.id);
  EXPECT_EQ(other.id.device, open_status.id.device);  // the same volume
  EXPECT_LT(host_.status_in(held, "MISSING.DAT").result, 0);
  EXPECT_EQ(host_.close(fd), 0);
  EXPECT_EQ(host_.close(held), 0);
}

TEST_F(Win32HeldFolder, LinksCountTheHardLinksOfTheFile) {
  const int held = host_.open_folder(folder_.path("PAF"));
  ASSERT_GE(held, 0);
  EXPECT_EQ(host_.status_in(held, "NOTES2.DAT").links, 1u);
  ASSERT_TRUE(CreateHardLinkW(folder_.wide("NOTES2.BAK").c_str(),
                              folder_.wide("PAF/NOTES2.DAT").c_str(), nullptr));
  const int fd = host_.open_in(held, "NOTES2.DAT", kReadExisting);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(host_.status(fd).links, 2u);
  EXPECT_EQ(host_.status_in(held, "NOTES2.DAT").links, 2u);
  EXPECT_EQ(host_.close(fd), 0);
  EXPECT_EQ(host_.close(held), 0);
}

// Another writer (Windows checks sharing handle by handle, whichever process holds it): the
// lock is refused, and the descriptor stays usable; once it has gone the
// lock holds, and keeps other writers out while readers may still open the file.
TEST_F(Win32HeldFolder, ALockIsRefusedWhileAnotherWritesAndKeepsLaterWritersOut) {
  const int held = host_.open_folder(folder_.path("PAF"));
  ASSERT_GE(held, 0);
  const int fd = host_.open_in(held, "NOTES2.DAT", kWriteExisting);
  ASSERT_GE(fd, 0);
  HANDLE writer = other_handle("PAF/NOTES2.DAT", GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  EXPECT_EQ(host_.lock(fd, HostLock::kExclusive), -EAGAIN);
  char bytes[8] = {};
  EXPECT_EQ(host_.pread(fd, bytes, 5, 0), 5);
  CloseHandle(writer);

  EXPECT_EQ(host_.lock(fd, HostLock::kExclusive), 0);
  EXPECT_EQ(host_.pwrite(fd, "N", 1, 0), 1);
  HANDLE late_writer = other_handle("PAF/NOTES2.DAT", GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
  const DWORD refused = late_writer == INVALID_HANDLE_VALUE ? GetLastError() : 0;
  if (late_writer != INVALID_HANDLE_VALUE) CloseHandle(late_writer);
  EXPECT_EQ(refused, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  HANDLE reader = other_handle("PAF/NOTES2.DAT", GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
  EXPECT_NE(reader, INVALID_HANDLE_VALUE);
  if (reader != INVALID_HANDLE_VALUE) CloseHandle(reader);
  EXPECT_EQ(host_.status(fd).id, host_.status_in(held, "NOTES2.DAT").id);
  EXPECT_EQ(host_.close(fd), 0);
  EXPECT_EQ(host_.close(held), 0);
  EXPECT_EQ(folder_.read("PAF/NOTES2.DAT"), "Notes");
}

}  // namespace
}  // namespace vornel
