// A folder held by its host's own path (a path given on the command line whose characters code
// page 437 lacks): the data path it stands for reaches the entries in it, whatever the DOS rules
// would make of that data path, and reaches nothing once the folder is let go.
#include <gtest/gtest.h>

#include "services/files/record_files.h"
#include "tests/files/files_fixture.h"

namespace vornel::testing_files {
namespace {

// "?" stands for the letter code page 437 lacks; the several dots would be refused by the DOS
// rules, were the data path looked up as typed.
constexpr const char* kStandsFor = "D:\\S?ren.a.b\\";

class HostFolderTest : public FilesTest {
 protected:
  std::string host_path(const std::string& relative) const {
    return folder_.path().generic_string() + "/" + relative;
  }
};

TEST_F(HostFolderTest, TheDataPathItStandsForReachesItsEntriesAndNothingBelowOrAfter) {
  folder_.write("Soren.a.b/notes2.dat", pattern_bytes(300));
  folder_.write("Soren.a.b/INDIV2.DAT", pattern_bytes(92));
  files_.hold_host_folder(host_path("Soren.a.b"), kStandsFor);
  EXPECT_EQ(files_.held_folder_path(), host_path("Soren.a.b"));

  // The entry is found as any name is in a held folder: as typed, or ignoring case.
  files_.open_file("I", 1, Text(kStandsFor) + "NOTES2.DAT", -1);
  files_.open_existing_file("R", 2, Text(kStandsFor) + "indiv2.dat", 92);
  EXPECT_EQ(files_.file_length(1), 300);
  EXPECT_EQ(files_.file_length(2), 92);
  // A name below it is looked up from its drive, where the DOS rules refuse the dots.
  EXPECT_EQ(error_of([&] { files_.open_file("I", 3, Text(kStandsFor) + "SUB\\NOTES2.DAT", -1); }),
            error::kBadFileName);
  EXPECT_EQ(error_of([&] { files_.open_existing_file("R", 3, Text(kStandsFor) + "X.DAT", 92); }),
            error::kFileNotFound);

  // Closing every file lets the folder go: the data path means only itself again.
  files_.close_files({});
  EXPECT_EQ(files_.held_folder_path(), std::nullopt);
  EXPECT_EQ(error_of([&] { files_.open_file("I", 1, Text(kStandsFor) + "NOTES2.DAT", -1); }),
            error::kBadFileName);
  EXPECT_EQ(folder_.listing("Soren.a.b"), "INDIV2.DAT notes2.dat") << "a file was made";
}

TEST_F(HostFolderTest, AFolderNotThereIsNotFoundAndNotHeld) {
  EXPECT_EQ(error_of([&] { files_.hold_host_folder(host_path("S\xC3\xB8ren"), kStandsFor); }),
            error::kPathNotFound);
  EXPECT_EQ(files_.held_folder_path(), std::nullopt);
  EXPECT_EQ(error_of([&] { files_.open_file("I", 1, Text(kStandsFor) + "NOTES2.DAT", -1); }),
            error::kBadFileName)
      << "a folder not found is not held";
}

}  // namespace
}  // namespace vornel::testing_files
