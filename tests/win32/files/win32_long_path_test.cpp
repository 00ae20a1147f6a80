// Paths of 259, 260 and 300 characters on the Windows host file system, made and read by their
// ordinary form (drive letter, '/' between components): the host gives a long one to the
// system in its \\?\ form, with "." and ".." resolved first.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "services/platform/win32/win32_host_file_system.h"
#include "tests/win32/files/win32_scratch.h"

namespace vornel {
namespace {

using testing_win32::ScratchFolder;

// Folders below the scratch folder, each of up to 60 letters, so that the file NOTES2.DAT in
// the last one has a path of exactly `length` characters. The folders' host path.
std::string make_folders_for(const ScratchFolder& scratch, std::size_t length) {
  const std::string file = "/NOTES2.DAT";
  std::string folder = scratch.host_path();
  while (folder.size() + file.size() < length) {
    const std::size_t room = length - file.size() - folder.size() - 1;  // less the '/'
    // A name of one letter left over would do; no name may be empty.
    std::size_t letters = std::min<std::size_t>(room, 60);
    if (room > 60 && room - 60 < 2) letters = 50;
    folder += "/" + std::string(letters, static_cast<char>('a' + folder.size() % 26));
    std::wstring wide = L"\\\\?\\";
    for (char c : folder) wide += c == '/' ? L'\\' : static_cast<wchar_t>(c);
    if (!CreateDirectoryW(wide.c_str(), nullptr)) ADD_FAILURE() << "cannot make " << folder;
  }
  EXPECT_EQ(folder.size() + file.size(), length);
  return folder;
}

class Win32LongPath : public ::testing::TestWithParam<std::size_t> {
 protected:
  ScratchFolder scratch_;
  Win32HostFileSystem host_;
};

TEST_P(Win32LongPath, AFileIsMadeReadListedAndHeldByItsOrdinaryPath) {
  const std::string folder = make_folders_for(scratch_, GetParam());
  const std::string path = folder + "/NOTES2.DAT";
  const int fd = host_.open(path, {HostAccess::kReadWrite, HostCreation::kCreateNew});
  ASSERT_GE(fd, 0) << "errno " << -fd;
  EXPECT_EQ(host_.pwrite(fd, "notes", 5, 0), 5);
  EXPECT_EQ(host_.sync_data(fd), 0);
  EXPECT_EQ(host_.status(fd).size, 5);
  EXPECT_EQ(host_.close(fd), 0);

  const HostListing listing = host_.list_directory(folder);
  EXPECT_EQ(listing.result, 0);
  EXPECT_EQ(listing.names, std::vector<std::string>{"NOTES2.DAT"});
  // The same file through "." and ".." components.
  const std::size_t last = folder.rfind('/');
  const std::string roundabout =
      folder.substr(0, last) + "/./" + folder.substr(last + 1) + "/../" + folder.substr(last + 1);
  const int held = host_.open_folder(roundabout);
  ASSERT_GE(held, 0) << "errno " << -held;
  const int again =
      host_.open_in(held, "NOTES2.DAT", {HostAccess::kRead, HostCreation::kOpenExisting});
  ASSERT_GE(again, 0) << "errno " << -again;
  char bytes[8] = {};
  EXPECT_EQ(host_.pread(again, bytes, sizeof bytes, 0), 5);
  EXPECT_EQ(std::string(bytes, 5), "notes");
  EXPECT_EQ(host_.status_in(held, "NOTES2.DAT").id, host_.status(again).id);
  EXPECT_EQ(host_.close(again), 0);
  EXPECT_EQ(host_.close(held), 0);
}

INSTANTIATE_TEST_SUITE_P(Lengths, Win32LongPath, ::testing::Values(259, 260, 300),
                         [](const ::testing::TestParamInfo<std::size_t>& case_info) {
                           return "Of" + std::to_string(case_info.param) + "Characters";
                         });

}  // namespace
}  // namespace vornel
