// The Windows host file system on real files: transfers at an offset, status, listing, the
// working directory and the drives, the creation dispositions, sharing with another program,
// the read-only attribute, the system's device names, wildcards and names beyond ASCII.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cwctype>
#include <string>

#include "services/charset/utf16.h"
#include "services/platform/win32/win32_host_file_system.h"
#include "tests/win32/files/win32_scratch.h"

namespace vornel {
namespace {

using testing_win32::ScratchFolder;

// gtest builds a new fixture for each test, so a test starts with an empty scratch folder and a
// host with no descriptors from an earlier test. Members are destroyed in reverse order: host_
// goes first, then folder_, whose destructor deletes the files.
class Win32Host : public ::testing::Test {
 protected:
  ScratchFolder folder_;
  Win32HostFileSystem host_;
};

TEST_F(Win32Host, TransfersAtAnOffsetStatusSyncAndClose) {
  const int fd =
      host_.open(folder_.path("F.DAT"), {HostAccess::kReadWrite, HostCreation::kCreateNew});
  ASSERT_GE(fd, 0);
  // The later offset is written first: bytes 10 to 12 make the file 13 bytes long. The next write
  // fills bytes 1 and 2 and must leave that size alone.
  EXPECT_EQ(host_.pwrite(fd, "abc", 3, 10), 3);
  EXPECT_EQ(host_.pwrite(fd, "XY", 2, 1), 2);
  HostStatus status = host_.status(fd);
  EXPECT_EQ(status.result, 0);
  EXPECT_EQ(status.kind, HostFileKind::kRegular);
  EXPECT_EQ(status.size, 13);
  char bytes[20] = {};
  EXPECT_EQ(host_.pread(fd, bytes, sizeof bytes, 0), 13);
  // Byte 0 and bytes 3 to 9 were not written and must read as zeros. The length 13 is passed to
  // std::string because the text starts with a zero byte, where a plain C string would end.
  EXPECT_EQ(std::string(bytes, 13), std::string("\0XY\0\0\0\0\0\0\0abc", 13));
  EXPECT_EQ(host_.pread(fd, bytes, 4, 11), 2);   // partly beyond the end
  EXPECT_EQ(host_.pread(fd, bytes, 4, 500), 0);  // wholly beyond it
  EXPECT_EQ(host_.sync_data(fd), 0);
  EXPECT_EQ(host_.close(fd), 0);
  // Nothing is opened after the first close, so the number is still free and must be refused. An
  // open in between could be given the same number, and these checks would then reach another
  // file.
  EXPECT_EQ(host_.close(fd), -EBADF);
  EXPECT_EQ(host_.pread(fd, bytes, 1, 0), -EBADF);
  EXPECT_EQ(host_.status(fd).result, -EBADF);
  EXPECT_EQ(folder_.read("F.DAT"), std::string("\0XY\0\0\0\0\0\0\0abc", 13));
}

TEST_F(Win32Host, DescriptorsAreReusedAndReadOnlyHandlesRefuseWrites) {
  folder_.write("F.DAT", "data");
  const int first =
      host_.open(folder_.path("F.DAT"), {HostAccess::kRead, HostCreation::kOpenExisting});
  const int second =
      host_.open(folder_.path("F.DAT"), {HostAccess::kRead, HostCreation::kOpenExisting});
  // The numbers 0 to 2 are by convention the standard streams, so a file's descriptor starts at 3
  // or above.
  ASSERT_GE(first, 3);
  EXPECT_NE(first, second);
  EXPECT_EQ(host_.pwrite(first, "x", 1, 0), -EACCES);
  EXPECT_EQ(host_.close(first), 0);
  // The second descriptor is still open, so getting the first number back shows that a closed slot
  // is taken again before a new one.
  EXPECT_EQ(host_.open(folder_.path("F.DAT"), {HostAccess::kRead, HostCreation::kOpenExisting}),
            first);
}

TEST_F(Win32Host, CreationDispositions) {
  struct Case {
    HostCreation creation;
    bool exists;
    // A descriptor's number is not fixed, so 0 stands for success; any other value is the exact
    // negative errno expected.
    int result;  // 0 for a descriptor
    // What folder_.read returns afterwards: "<missing>" when there is no file, an empty string
    // when the file exists with no bytes.
    const char* after;
  };
  const Case cases[] = {
      {HostCreation::kOpenExisting, false, -ENOENT, "<missing>"},
      {HostCreation::kOpenExisting, true, 0, "old"},
      {HostCreation::kCreateNew, false, 0, ""},
      {HostCreation::kCreateNew, true, -EEXIST, "old"},
      {HostCreation::kOpenOrCreate, false, 0, ""},
      {HostCreation::kOpenOrCreate, true, 0, "old"},
      {HostCreation::kCreateOrTruncate, false, 0, ""},
      {HostCreation::kCreateOrTruncate, true, 0, ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Each case has its own file, C0.DAT to C7.DAT, so a file made by one case cannot change
    // whether it exists for the next.
    const std::string name = "C" + std::to_string(n++) + ".DAT";
    if (c.exists) folder_.write(name, "old");
    // Nothing is written through the descriptor, so the contents found afterwards come from the
    // disposition alone: "old" survives kOpenOrCreate and is emptied by kCreateOrTruncate.
    const int fd = host_.open(folder_.path(name), {HostAccess::kWrite, c.creation});
    if (c.result == 0) {
      EXPECT_GE(fd, 0) << name;
      if (fd >= 0) {
        EXPECT_EQ(host_.close(fd), 0);
      }
    } else {
      EXPECT_EQ(fd, c.result) << name;
    }
    EXPECT_EQ(folder_.read(name), c.after) << name;
  }
  // A missing folder on the way gives -ENOTDIR, unlike the missing file in an existing folder
  // above, which gives -ENOENT.
  EXPECT_EQ(host_.open(folder_.path("NO/F.DAT"), {HostAccess::kRead, HostCreation::kOpenExisting}),
            -ENOTDIR);
}

// Another program's handle that shares nothing makes the file busy; a file the program holds is
// shared for reading and writing with others, but cannot be deleted from under it.
TEST_F(Win32Host, SharingWithOtherPrograms) {
  folder_.write("F.DAT", "data");
  // The sharing argument 0 refuses later opens for reading, writing or deleting while this handle
  // lives, so all three accesses below must meet the same error.
  HANDLE other = CreateFileW(folder_.wide("F.DAT").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  for (HostAccess access : {HostAccess::kRead, HostAccess::kWrite, HostAccess::kReadWrite}) {
    EXPECT_EQ(host_.open(folder_.path("F.DAT"), {access, HostCreation::kOpenExisting}), -EBUSY);
  }
  CloseHandle(other);

  const int fd =
      host_.open(folder_.path("F.DAT"), {HostAccess::kReadWrite, HostCreation::kOpenExisting});
  ASSERT_GE(fd, 0);
  // The new handle must itself share reading and writing, because fd already has both accesses;
  // Windows checks sharing in both directions.
  HANDLE writer = CreateFileW(folder_.wide("F.DAT").c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(writer, INVALID_HANDLE_VALUE);
  if (writer != INVALID_HANDLE_VALUE) CloseHandle(writer);
  // The writer is closed by now, so the refusal comes from the host's own handle, which does not
  // share deletion.
  EXPECT_FALSE(DeleteFileW(folder_.wide("F.DAT").c_str()));
  EXPECT_EQ(host_.close(fd), 0);
}

// Wine lets root write a read-only file (it keeps the attribute as the Unix mode); there the
// refusal cannot be shown, and the table's reading of it is tested apart.
TEST_F(Win32Host, AReadOnlyFileRefusesOpensForWriting) {
  folder_.write("RO.DAT", "data");
  ASSERT_TRUE(SetFileAttributesW(folder_.wide("RO.DAT").c_str(), FILE_ATTRIBUTE_READONLY));
  const int reader =
      host_.open(folder_.path("RO.DAT"), {HostAccess::kRead, HostCreation::kOpenExisting});
  EXPECT_GE(reader, 0);
  if (reader >= 0) {
    EXPECT_EQ(host_.close(reader), 0);
  }
  // Reading was allowed above; asking for write access as well is what the attribute should
  // refuse.
  const int writer =
      host_.open(folder_.path("RO.DAT"), {HostAccess::kReadWrite, HostCreation::kOpenExisting});
  if (writer >= 0) {
    (void)host_.close(writer);
    GTEST_SKIP() << "the read-only attribute does not stop this user (root under wine)";
  }
  EXPECT_EQ(writer, -EACCES);
}

TEST_F(Win32Host, DeviceNamesAndWildcardsAreNeverGivenToTheSystem) {
  // The two modes cover both dangers of a device name: opening the device, and making a file under
  // that name.
  const HostOpenMode read{HostAccess::kRead, HostCreation::kOpenExisting};
  const HostOpenMode make{HostAccess::kReadWrite, HostCreation::kOpenOrCreate};
  // The names cover lower case, a device name with an extension and a console name ending in '$'.
  for (const char* name : {"NUL", "con", "COM1", "LPT1.DAT", "AUX", "CONOUT$"}) {
    EXPECT_EQ(host_.open(folder_.path(name), read), -ENODEV) << name;
    EXPECT_EQ(host_.open(folder_.path(name), make), -ENODEV) << name;
  }
  EXPECT_EQ(host_.list_directory(folder_.path("CON")).result, -ENODEV);
  // A device name counts in a folder's place too, not just as the last component.
  EXPECT_EQ(host_.open(folder_.path("NUL/NOTES2.DAT"), read), -ENODEV);
  folder_.write("A1.DAT", "x");
  // A1.DAT would match this pattern, so -ENOENT shows that the name is not expanded. With "*" even
  // the creating mode must make nothing.
  EXPECT_EQ(host_.open(folder_.path("A?.DAT"), read), -ENOENT);
  EXPECT_EQ(host_.open(folder_.path("*"), make), -ENOENT);
  EXPECT_EQ(host_.list_directory(folder_.path("*")).result, -ENOENT);
  EXPECT_EQ(folder_.read("A1.DAT"), "x");
}

// The folder bears a data file's name, as a user's disk might have it. The answer must be -EACCES
// whichever access is asked for, not a descriptor.
TEST_F(Win32Host, AFolderOpensAsNoFile) {
  folder_.make_folder("NOTES2.DAT");
  for (HostAccess access : {HostAccess::kRead, HostAccess::kWrite, HostAccess::kReadWrite}) {
    const int fd = host_.open(folder_.path("NOTES2.DAT"), {access, HostCreation::kOpenExisting});
    EXPECT_EQ(fd, -EACCES);
  }
}

TEST_F(Win32Host, ListingsHoldTheNamesInUtf8) {
  folder_.write("a.dat", "");
  folder_.make_folder("Sub");
  // The two bytes C3 BC are one letter, u with an umlaut, in UTF-8. The 'l' after them is no
  // hexadecimal digit, so the escape ends where it should.
  const std::string accented = "M\xC3\xBCller.dat";
  const int fd = host_.open(folder_.path(accented), {HostAccess::kWrite, HostCreation::kCreateNew});
  ASSERT_GE(fd, 0);
  EXPECT_EQ(host_.close(fd), 0);
  // Looking the file up by its UTF-16 name shows that the host converted the bytes, rather than
  // making a file with two stray characters in its name.
  EXPECT_NE(GetFileAttributesW(folder_.wide(accented).c_str()), INVALID_FILE_ATTRIBUTES);
  HostListing listing = host_.list_directory(folder_.path(""));
  EXPECT_EQ(listing.result, 0);
  // The system promises no order for a listing. Sorting by bytes puts 'M' before 'S' and both
  // before the lower-case 'a'.
  std::sort(listing.names.begin(), listing.names.end());
  EXPECT_EQ(listing.names, (std::vector<std::string>{accented, "Sub", "a.dat"}));
  // An empty folder gives an empty list, so the "." and ".." entries are left out.
  EXPECT_EQ(host_.list_directory(folder_.path("Sub")).names, std::vector<std::string>{});
  EXPECT_EQ(host_.list_directory(folder_.path("gone")).result, -ENOTDIR);
  EXPECT_EQ(host_.list_directory(folder_.path("a.dat")).result, -ENOTDIR);
}

TEST_F(Win32Host, WorkingDirectoryAndDrivesAreTheSystems) {
  wchar_t current[MAX_PATH + 1] = {};
  ASSERT_GT(GetCurrentDirectoryW(MAX_PATH + 1, current), 0u);
  std::string expected = utf8_of_utf16(current).value();
  std::replace(expected.begin(), expected.end(), '\\', '/');
  HostDirectory directory = host_.working_directory();
  EXPECT_EQ(directory.result, 0);
  EXPECT_EQ(directory.path, expected);

  auto drives = host_.own_drives();
  ASSERT_TRUE(drives.has_value());
  EXPECT_EQ(drives->current, expected[0]);
  // Bit 0 stands for A, bit 1 for B, bit 2 for C; the bits set are counted to give the number of
  // roots the host must report.
  const DWORD present = GetLogicalDrives();
  std::size_t count = 0;
  for (int i = 0; i < 26; ++i) {
    if (present & (DWORD{1} << i)) ++count;
  }
  EXPECT_EQ(drives->roots.size(), count);
  const auto has = [&](char letter) {
    return std::find(drives->roots.begin(), drives->roots.end(),
                     std::pair<char, std::string>{letter, std::string(1, letter) + ":/"}) !=
           drives->roots.end();
  };
  EXPECT_TRUE(has('C'));
  EXPECT_TRUE(has(expected[0]));
  EXPECT_EQ(host_.drive_mappings(), "");
}

// A current directory set with a lower-case drive letter ("c:\\users\\..."), as a shortcut or
// a script may set it, is the same drive: the working directory reads with its letter in
// upper case, and that letter is the current drive.
TEST_F(Win32Host, ACurrentDirectoryWithALowerCaseDriveLetterIsThatDrive) {
  std::wstring lower = folder_.wide("");
  while (!lower.empty() && (lower.back() == L'\\' || lower.back() == L'/')) lower.pop_back();
  // The path must begin with a letter and a colon; a network path has no drive letter whose case
  // could be changed.
  ASSERT_GE(lower.size(), 2u);
  ASSERT_EQ(lower[1], L':');
  const wchar_t upper_letter = static_cast<wchar_t>(std::towupper(lower[0]));
  lower[0] = static_cast<wchar_t>(std::towlower(lower[0]));
  wchar_t before[MAX_PATH + 1] = {};
  ASSERT_GT(GetCurrentDirectoryW(MAX_PATH + 1, before), 0u);
  ASSERT_TRUE(SetCurrentDirectoryW(lower.c_str()));
  wchar_t current[MAX_PATH + 1] = {};
  GetCurrentDirectoryW(MAX_PATH + 1, current);
  HostDirectory directory = host_.working_directory();
  auto drives = host_.own_drives();
  // The current directory belongs to the whole process, so it is put back before any check that
  // could leave the test early. Left as it was, it would also keep the scratch folder from being
  // removed.
  SetCurrentDirectoryW(before);
  // Some systems may store the letter in upper case themselves; the case under test then never
  // arises.
  if (current[0] != lower[0]) GTEST_SKIP() << "the system keeps no lower-case drive letter";
  EXPECT_EQ(directory.result, 0);
  ASSERT_GE(directory.path.size(), 2u);
  EXPECT_EQ(directory.path[0], static_cast<char>(upper_letter)) << directory.path;
  EXPECT_EQ(directory.path[1], ':');
  ASSERT_TRUE(drives.has_value());
  EXPECT_EQ(drives->current, static_cast<char>(upper_letter));
}

}  // namespace
}  // namespace vornel
