// The record-file services over the Windows host: a whole open, read, write, flush and close of
// a random file; the refusals that a device name, a folder named NOTES2.DAT and a file another
// program holds give; and a short alias typed for a long folder name.
#include <gtest/gtest.h>
#include <windows.h>

#include "services/charset/utf16.h"
#include "services/files/record_files.h"
#include "services/files/text_var.h"
#include "services/platform/win32/win32_host_file_system.h"
#include "services/runtime/error_state.h"
#include "services/runtime/run_error.h"
#include "tests/win32/files/win32_scratch.h"

namespace vornel {
namespace {

using testing_win32::ScratchFolder;

class Win32RecordFiles : public ::testing::Test {
 protected:
  // The error number that opening raises, 0 when it opens.
  std::uint16_t open_error(const char* mode, std::int16_t number, const std::string& name,
                           std::int16_t length) {
    try {
      files_.open_file(mode, number, name, length);
      return 0;
    } catch (const RunError& raised) {
      return raised.number;
    }
  }

  ScratchFolder folder_;
  Win32HostFileSystem host_;
  ErrorState errors_;
  RecordFiles files_{host_, errors_};
};

TEST_F(Win32RecordFiles, OpenReadWriteFlushAndClose) {
  std::string notes(600, 'n');
  folder_.write("NOTES2.DAT", notes);
  folder_.write("OTHER.DAT", "untouched");
  files_.open_file("R", 1, folder_.dos_name("notes2.dat"), 256);
  EXPECT_EQ(files_.file_length(1), 600);
  TextVar link, text;
  files_.define_field_views(1, {{2, link}, {254, text}});
  files_.read_record(1, 3);  // bytes 512 to 599, then zeros
  EXPECT_EQ(text.value(), std::string(86, 'n') + std::string(168, '\0'));
  files_.set_field("ab", link);
  files_.write_record(1, 2);
  ASSERT_TRUE(files_.flush_file(1));
  files_.close_files({});
  EXPECT_FALSE(files_.any_open());
  // The buffer still holds record 3 as read, with the link set.
  notes.replace(256, 256, "ab" + std::string(86, 'n') + std::string(168, '\0'));
  EXPECT_EQ(folder_.read("NOTES2.DAT"), notes);
  EXPECT_EQ(folder_.read("OTHER.DAT"), "untouched");
}

TEST_F(Win32RecordFiles, AMissingRandomFileIsMadeUnderItsDosName) {
  files_.open_file("R", 2, folder_.dos_name("indiv2.dat"), 92);
  EXPECT_EQ(files_.file_length(2), 0);
  files_.close_files({2});
  EXPECT_EQ(folder_.read("INDIV2.DAT"), "");
  EXPECT_NE(GetFileAttributesW(folder_.wide("INDIV2.DAT").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(Win32RecordFiles, RefusalsComeOutAsOnOtherHosts) {
  folder_.make_folder("PAF");
  folder_.make_folder("PAF/NOTES2.DAT");
  folder_.write("BUSY.DAT", "busy");
  HANDLE other = CreateFileW(folder_.wide("BUSY.DAT").c_str(), GENERIC_READ, 0, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  struct Case {
    const char* mode;
    std::string name;
    std::uint16_t error;
  };
  const Case cases[] = {
      {"I", folder_.dos_name("PAF\\NOTES2.DAT"), error::kPathFileAccessError},
      {"R", folder_.dos_name("PAF\\NOTES2.DAT"), error::kPathFileAccessError},
      {"I", folder_.dos_name("NUL"), error::kDeviceUnavailable},
      {"R", folder_.dos_name("CON"), error::kDeviceUnavailable},
      {"I", folder_.dos_name("COM1\\NOTES2.DAT"), error::kDeviceUnavailable},
      {"I", "COM1:", error::kDeviceUnavailable},
      {"I", folder_.dos_name("GONE.DAT"), error::kFileNotFound},
      {"I", folder_.dos_name("GONE\\NOTES2.DAT"), error::kPathNotFound},
      {"I", folder_.dos_name("BUSY.DAT"), error::kPermissionDenied},
      {"R", folder_.dos_name("BUSY.DAT"), error::kPermissionDenied},
  };
  for (const Case& c : cases) EXPECT_EQ(open_error(c.mode, 1, c.name, -1), c.error) << c.name;
  CloseHandle(other);
  EXPECT_EQ(folder_.read("BUSY.DAT"), "busy");
  EXPECT_EQ(GetFileAttributesW(folder_.wide("GONE.DAT").c_str()), INVALID_FILE_ATTRIBUTES);
}

// No listed entry has the alias as its DOS form; the name as typed is given to the system,
// which knows the alias.
TEST_F(Win32RecordFiles, AShortAliasIsResolvedByTheSystem) {
  folder_.make_folder("genealogy files");
  folder_.write("genealogy files/NOTES2.DAT", "notes");
  wchar_t alias[MAX_PATH + 1] = {};
  ASSERT_GT(GetShortPathNameW(folder_.wide("genealogy files").c_str(), alias, MAX_PATH + 1), 0u);
  std::string short_path = utf8_of_utf16(alias).value();
  const std::string short_name = short_path.substr(short_path.find_last_of('\\') + 1);
  ASSERT_NE(short_name, "genealogy files");
  files_.open_file("I", 1, folder_.dos_name(short_name + "\\NOTES2.DAT"), -1);
  EXPECT_EQ(files_.file_length(1), 5);
  files_.close_files({});
}

}  // namespace
}  // namespace vornel
