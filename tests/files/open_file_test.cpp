// Tests of open file on real files: the checks in their order, the modes, record lengths, the
// creation of a missing random file, and finding host names by their DOS names.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "services/platform/posix/posix_host_file_system.h"
#include "tests/files/files_fixture.h"
#include "tests/support/case_words.h"

namespace vornel::testing_files {
namespace {

// Each row is one open that must fail. Where a row breaks several rules at once, its error tells
// which check comes first: "ModeBeforeName" has a bad mode, number 0, an empty name and length 0,
// and must raise the mode's error.
struct OpenCase {
  const char* label;
  Text mode;
  std::int16_t number;
  Text name;
  std::int16_t record_length;
  std::uint16_t error;
};

void PrintTo(const OpenCase& c, std::ostream* out) {
  *out << c.label;
}

// File 1 is open on D:\NOTES2.DAT (600 bytes) in every case, and stays so whatever fails.
class OpenCheckTest : public FilesTest, public testing::WithParamInterface<OpenCase> {
 protected:
  void SetUp() override {
    folder_.write("NOTES2.DAT", pattern_bytes(600));
    folder_.write("PAF/NOTES2.DAT/x", "");  // a folder named like the notes file
    // Number 1 has to be taken here for the kFileAlreadyOpen rows. The other rows use 0, 2 or 256,
    // so that error cannot hide the one they are after.
    files_.open_file("R", 1, "D:\\NOTES2.DAT", 256);
  }
};

TEST_P(OpenCheckTest, RaisesTheFirstFailingCheck) {
  const OpenCase& c = GetParam();
  EXPECT_EQ(error_of([&] { files_.open_file(c.mode, c.number, c.name, c.record_length); }),
            c.error);
  EXPECT_EQ(files_.file_length(1), 600);
  // The one descriptor is file 1's own. An open that fails late, such as one that meets a folder
  // where a file should be, must have closed whatever it opened on the way.
  EXPECT_EQ(host_.open_descriptors(), 1u);
}

using namespace error;

// The rows hold the checks to this order: mode, form of the name, file number, record length,
// device. To keep it, a row for a new check should also break the rule that comes next. Length -1
// passes the length check while 0 and -2 fail it, which is why the "lpt1:" row gets as far as the
// device.
INSTANTIATE_TEST_SUITE_P(
    Files, OpenCheckTest,
    testing::Values(
        OpenCase{"EmptyMode", "", 2, "D:\\NOTES2.DAT", 256, kBadFileMode},
        OpenCase{"ModeX", "X", 2, "D:\\NOTES2.DAT", 256, kBadFileMode},
        OpenCase{"ModeBeforeName", "X", 0, "", 0, kBadFileMode},
        OpenCase{"EmptyName", "R", 2, "", 256, kBadFileNameOrNumber},
        OpenCase{"NameBeforeNumber", "R", 0, "D:\\NOTES*.DAT", 256, kBadFileName},
        OpenCase{"NumberZero", "R", 0, "D:\\NOTES2.DAT", 256, kBadFileNameOrNumber},
        OpenCase{"Number256", "R", 256, "D:\\NOTES2.DAT", 256, kBadFileNameOrNumber},
        OpenCase{"AlreadyOpenMissingName", "R", 1, "D:\\NONE\\NONE.DAT", 256, kFileAlreadyOpen},
        OpenCase{"AlreadyOpenBeforeLength", "I", 1, "D:\\NOTES2.DAT", 0, kFileAlreadyOpen},
        OpenCase{"LengthZero", "R", 2, "D:\\NOTES2.DAT", 0, kIllegalFunctionCall},
        OpenCase{"LengthMinusTwo", "R", 2, "D:\\NOTES2.DAT", -2, kIllegalFunctionCall},
        OpenCase{"LengthBeforeDevice", "R", 2, "PIPE:", 0, kIllegalFunctionCall},
        OpenCase{"Pipe", "R", 2, "PIPE:", 256, kDeviceUnavailable},
        OpenCase{"Printer", "I", 2, "lpt1:", -1, kDeviceUnavailable},
        OpenCase{"DriveWithoutFolder", "R", 2, "E:\\NOTES2.DAT", 256, kDeviceUnavailable},
        OpenCase{"DriveWithoutDirectory", "R", 2, "E:NOTES2.DAT", 256, kDeviceUnavailable},
        OpenCase{"MissingFolder", "R", 2, "D:\\NONE\\NOTES2.DAT", 256, kPathNotFound},
        OpenCase{"FolderIsAFile", "I", 2, "D:\\NOTES2.DAT\\X", -1, kPathNotFound},
        OpenCase{"MissingInputFile", "I", 2, "D:\\PAF\\INDIV2.DAT", -1, kFileNotFound},
        OpenCase{"InputFolder", "I", 2, "D:\\PAF\\NOTES2.DAT", -1, kPathFileAccessError},
        OpenCase{"RandomFolder", "R", 2, "D:\\PAF\\NOTES2.DAT", 256, kPathFileAccessError},
        OpenCase{"InputRoot", "I", 2, "D:", -1, kPathFileAccessError}),
    vornel::case_words::CaseName{});

struct ModeCase {
  Text mode;
  // -1 asks for the default length: the row {"R", -1, 128} shows that a random file then gets
  // 128-byte records.
  std::int16_t record_length;
  std::int16_t longest_view;  // 0 when the mode has no views
};

// The case as its test name spells it.
std::string case_text(const ModeCase& c) {
  return c.mode + " " + std::to_string(c.record_length);
}

void PrintTo(const ModeCase& c, std::ostream* out) {
  *out << case_text(c);
}

class OpenModeTest : public FilesTest, public testing::WithParamInterface<ModeCase> {};

TEST_P(OpenModeTest, OpensWithItsRecordLength) {
  folder_.write("NOTES2.DAT", pattern_bytes(600));
  files_.open_file(GetParam().mode, 3, "D:\\NOTES2.DAT", GetParam().record_length);
  TextVar view, more;
  std::int16_t width = GetParam().longest_view;
  if (width == 0) {
    // A single byte is already refused in a mode without views, and the error is about the mode,
    // not the width.
    EXPECT_EQ(error_of([&] { files_.define_field_views(3, {{1, view}}); }), error::kBadFileMode);
  } else {
    // Two calls pin the record length exactly: a view of the full width fits and one byte more
    // does not. For 92 the second call asks for 92 + 1 = 93 bytes and overflows.
    files_.define_field_views(3, {{width, view}});
    EXPECT_EQ(error_of([&] {
                files_.define_field_views(3, {{width, view}, {1, more}});
              }),
              error::kFieldOverflow);
  }
  // Output empties an existing file as it opens it; the other modes keep its 600 bytes. The
  // comparison is exact, so an output row spelled other than "O" would expect 600 here.
  EXPECT_EQ(files_.file_length(3), GetParam().mode == "O" ? 0 : 600);
}

// Lower case and a whole word are accepted too: "r" and "Random" get views just as "R" does. 32767
// is the largest length the int16_t parameter can carry.
INSTANTIATE_TEST_SUITE_P(Files, OpenModeTest,
                         testing::Values(ModeCase{"R", -1, 128}, ModeCase{"r", 256, 256},
                                         ModeCase{"Random", 92, 92}, ModeCase{"R", 32767, 32767},
                                         ModeCase{"I", -1, 0}, ModeCase{"i", 256, 0},
                                         ModeCase{"A", -1, 0}, ModeCase{"B", -1, 0},
                                         ModeCase{"O", -1, 0}),
                         vornel::case_words::TextName{});

TEST_F(FilesTest, RandomOpenOfAMissingFileCreatesItEmptyUnderItsNormalisedName) {
  folder_.write("PAF/notes2.dat", "x");
  // The name is typed in lower case but the new file is called INDIV2.DAT, while "paf" is matched
  // to the existing PAF folder.
  files_.open_file("R", 2, "d:\\paf\\indiv2.dat", 92);
  EXPECT_EQ(files_.file_length(2), 0);
  EXPECT_EQ(folder_.listing("PAF"), "INDIV2.DAT notes2.dat");
  // Input mode does not create: a missing name is an error here, where mode "R" would have made
  // the file.
  EXPECT_EQ(error_of([&] { files_.open_file("I", 3, "D:\\PAF\\NOTES.DAT", -1); }),
            error::kFileNotFound);
}

TEST_F(FilesTest, NamesAreFoundAsTypedOrIgnoringCaseNeverByTheirDosForm) {
  folder_.write("genealogy/notes2.dat", pattern_bytes(300));
  folder_.write("genealogy/indiv2.dat", pattern_bytes(92));
  // Cut to eight and three characters, this name becomes NOTES2.DAT as well. Its 7 bytes against
  // the 300 of notes2.dat show which of the two was opened.
  folder_.write("genealogy/NOTES2.DATOLD", pattern_bytes(7));
  files_.open_file("I", 1, "D:\\GENEALOGY\\NOTES2.DAT", -1);
  files_.open_file("R", 2, "d:/Genealogy/indiv2.dat", 92);
  EXPECT_EQ(files_.file_length(1), 300);
  EXPECT_EQ(files_.file_length(2), 92);
  // "genealog.y" is the DOS form of "genealogy", but not its name: the folder is not found and
  // nothing is made.
  EXPECT_EQ(error_of([&] { files_.open_file("R", 3, "d:/genealog.y/indiv2.dat", 92); }),
            error::kPathNotFound);
  EXPECT_EQ(folder_.listing("genealogy"), "NOTES2.DATOLD indiv2.dat notes2.dat");
}

TEST_F(FilesTest, ANameTwoEntriesAnswerToIsNotFoundAndNothingIsMade) {
  folder_.write("PAF/indiv2.dat", pattern_bytes(92));
  folder_.write("PAF/Indiv2.Dat", pattern_bytes(184));
  folder_.write("paf/notes2.dat", pattern_bytes(10));
  // Neither entry is spelled "INDIV2.DAT" and both match it when case is ignored. Even mode "R",
  // which creates missing files, must raise an error here and not add a third spelling.
  EXPECT_EQ(error_of([&] { files_.open_file("R", 1, "D:\\PAF\\INDIV2.DAT", 92); }),
            error::kFileNotFound);
  // "Paf" is ambiguous one level higher, between PAF and paf, so this error is about the path. The
  // open before it got past the folder because "PAF" is spelled exactly.
  EXPECT_EQ(error_of([&] { files_.open_file("I", 1, "D:\\Paf\\NOTES2.DAT", -1); }),
            error::kPathNotFound);
  EXPECT_EQ(folder_.listing("PAF"), "Indiv2.Dat indiv2.dat");
  // An exact spelling wins over a second match: 92 bytes, not 184, shows that indiv2.dat was
  // opened.
  files_.open_file("R", 1, "D:\\PAF\\indiv2.dat", 92);
  EXPECT_EQ(files_.file_length(1), 92);
}

TEST_F(FilesTest, ASymbolicLinkIsFollowed) {
  folder_.write("data/notes2.dat", pattern_bytes(10));
  // The link is named "paf" but typed "PAF", so it must first be matched ignoring case and then
  // followed into data.
  std::filesystem::create_directory_symlink(folder_.path() / "data", folder_.path() / "paf");
  files_.open_file("I", 1, "D:\\PAF\\NOTES2.DAT", -1);
  EXPECT_EQ(files_.file_length(1), 10);
}

TEST_F(FilesTest, ACharacterDeviceOpens) {
  // The null device ends every read at once and drops what is written, so the length is still 0
  // after a 256-byte record went out. The two transfers need no EXPECT, since an error thrown by
  // either fails the test.
  files_.open_file("R", 1, "C:\\DEV\\NULL", 256);
  files_.read_record(1, 1);
  files_.write_record(1, 1);
  EXPECT_EQ(files_.file_length(1), 0);
}

// The drive mappings of the real host come from VORNEL_DRIVES.
class DriveVariableTest : public testing::Test {
 protected:
  // The variable belongs to the whole process, so it is removed even after a failed test, before
  // another test can make a host that sees it.
  ~DriveVariableTest() override { unsetenv("VORNEL_DRIVES"); }
  std::uint16_t open_with(const std::string& mappings, const Text& name) {
    setenv("VORNEL_DRIVES", mappings.c_str(), 1);
    // A new host is made for each call, after the variable is set, so no mapping from an earlier
    // call carries over.
    PosixHostFileSystem host;
    ErrorState errors;
    RecordFiles files(host, errors);
    return error_of([&] { files.open_file("I", 1, name, -1); });
  }
  TempFolder folder_;
};

TEST_F(DriveVariableTest, MapsDriveLettersToHostFolders) {
  folder_.write("PAF/NOTES2.DAT", "xy");
  std::string root = folder_.path().string();
  // Semicolons separate the mappings, and Q is found as the second of them.
  EXPECT_EQ(open_with("A=/media/none;Q=" + root, "Q:\\PAF\\NOTES2.DAT"), 0);
  // The drive letter may be lower case and the folder may end in a slash. "Q:NOTES2.DAT", with no
  // backslash, starts in the mapped folder.
  EXPECT_EQ(open_with("q=" + root + "/PAF/", "Q:NOTES2.DAT"), 0);
  EXPECT_EQ(open_with("A=" + root, "Q:\\PAF\\NOTES2.DAT"), error::kDeviceUnavailable);
  // A malformed variable maps no drive at all.
  EXPECT_EQ(open_with("Q=" + root + ";A=relative", "Q:\\PAF\\NOTES2.DAT"),
            error::kDeviceUnavailable);
}

// Relative names start in the process's working directory, which this test changes.
class WorkingDirectoryFilesTest : public FilesTest {
 protected:
  WorkingDirectoryFilesTest() : saved_(std::filesystem::current_path()) {}
  // This runs before the base fixture and its folder_ are destroyed, so the process no longer
  // stands inside the temporary folder by then.
  ~WorkingDirectoryFilesTest() override { std::filesystem::current_path(saved_); }
  std::filesystem::path saved_;
};

TEST_F(WorkingDirectoryFilesTest, RelativeNamesStartInTheWorkingDirectoryWhateverItsName) {
  folder_.write("my genealogy/notes2.dat", pattern_bytes(5));
  folder_.write(".wine/drive_c/vornel10-1.2.0/NOTES2.DAT", pattern_bytes(7));
  std::filesystem::current_path(folder_.path() / "my genealogy");
  files_.open_file("I", 1, "notes2.dat", -1);
  // "C:" without a backslash after it is relative: ".." leads from "my genealogy" up to the
  // folder_ path, and "My Genealogy" is then matched ignoring case.
  files_.open_file("I", 2, "C:..\\My Genealogy\\NOTES2.DAT", -1);
  EXPECT_EQ(files_.file_length(2), 5);
  // Folders no DOS name could stand for are the host's, below the working directory and above.
  std::filesystem::current_path(folder_.path() / ".wine" / "drive_c" / "vornel10-1.2.0");
  // Files 1 and 2 stay open across the change of directory. The bare name is looked up in the new
  // one, and 7 bytes instead of 5 shows it.
  files_.open_file("I", 3, "NOTES2.DAT", -1);
  EXPECT_EQ(files_.file_length(3), 7);
  // The three steps up lead to drive_c, to .wine and to the folder_ path, where "my genealogy"
  // lies.
  files_.open_file("I", 4, "..\\..\\..\\my genealogy\\notes2.dat", -1);
  EXPECT_EQ(files_.file_length(4), 5);
}

}  // namespace
}  // namespace vornel::testing_files
