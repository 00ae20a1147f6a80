// The real program with --check and its other options: what it writes where, its exit
// statuses, and that a data set it cannot read is left as it was, with no file created.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string_view>

#include "repair/check_mode.h"
#include "services/platform/posix/posix_host_file_system.h"
#include "tests/e2e/program_process.h"
#include "tests/repair/case_name.h"
#include "tests/repair/program_run.h"
#include "tools/dataset/files.h"

namespace vornel::testing {
namespace {

using dataset::DataSet;
using namespace std::string_view_literals;

// A 254-byte text: the head, then the filler.
std::string text(std::string_view head, char filler = '\0') {
  // resize pads a short head and would cut one longer than 254 bytes. With the default NUL filler,
  // a head ending in the mark has nothing stray behind it, and an empty head gives a text that
  // opens with the mark.
  std::string bytes(head);
  bytes.resize(dataset::kTextSize, filler);
  return bytes;
}

// RIN 1 with notes in block 1, RIN 2 with none, RIN 3 with notes in block 2.
DataSet small_set(std::string_view first, std::string_view second) {
  // The two chains are one block long and share nothing, so a case can damage one of them and
  // still predict the counts for the other.
  DataSet set = dataset::blank_data_set(3, 2);
  dataset::set_notes_pointer(set, 1, 1);
  dataset::set_notes_pointer(set, 3, 2);
  dataset::set_block(set, 1, 0, text(first));
  dataset::set_block(set, 2, 0, text(second));
  return set;
}

// A row of the table: how to set up the folder, and exactly what the program must then print and
// return. PrintTo makes a failing test show the case's name.
struct StatusCase {
  const char* name;
  friend void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }
  // Fills the folder; returns the PATH to check.
  std::function<std::string(const TempFolder&)> prepare;
  // 0 when a repair would have nothing to change, 1 when it would change, skip, create or stop at
  // something, 2 when the notes file cannot be used and there is no report.
  int status;
  // {folder} stands for the checked path. The opening "Folder:" line is left out here because the
  // test adds it to any report that is not empty.
  std::string output;  // the whole report
  std::string errors;  // {path} stands for the data path: PATH and a backslash
};

std::string write(const TempFolder& folder, const DataSet& set) {
  write_set(folder, set);
  return folder.typed();
}

// The rows differ in which files exist and what they hold. A rewritten block is not the same as a
// changed one: the clean set counts 2 rewrites and 0 changes, and so still gives status 0.
const StatusCase kStatusCases[] = {
    {"CleanSetNeedsNoRepair",
     [](const TempFolder& f) { return write(f, small_set("a\0\0\0"sv, "\0\0\0"sv)); }, 0,
     "Individuals: 3\nWith notes: 2\nBlocks a repair would rewrite: 2\n"
     "Blocks it would change: 0\nChains it would skip: 0\n",
     ""},
    {"StrayBytesNeedARepair",
     [](const TempFolder& f) {
       DataSet set = small_set("a\0\0\0stray"sv, "b\0\0\0"sv);
       // Replaces the sound block 2 with one that has no NUL, because the filler is x, and whose
       // link 7 lies past the file's two blocks. The chain is skipped, so only RIN 1's block
       // counts as a rewrite.
       dataset::set_block(set, 2, 7, text("b", 'x'));  // RIN 3's chain now breaks off
       return write(f, set);
     },
     1,
     "RIN 1: stray bytes: block 1 holds 5 stray bytes behind the mark: \"stray\"\n"
     "RIN 3: broken chain (beyond the end): block 2 links to block 7, past the end of "
     "NOTES2.DAT\n"
     "Individuals: 3\nWith notes: 2\nBlocks a repair would rewrite: 1\n"
     "Blocks it would change: 1\nChains it would skip: 1\n",
     ""},
    // The stray text is quoted with its control bytes and NULs escaped, its letters in the
    // locale's character set (UTF-8 here: code page 437's 130 is e with an acute accent).
    {"StrayTextWithControlBytesLettersAndNuls",
     [](const TempFolder& f) {
       // Eight bytes, from x to y, lie behind the mark, but one of them is already the NUL that a
       // repair would write, so the report counts 7. The quoted text still shows that byte, as
       // \x00.
       return write(f, small_set("a\0\0\0x\x1b[2J\x82\0y"sv, "b\0\0\0"sv));
     },
     1,
     "RIN 1: stray bytes: block 1 holds 7 stray bytes behind the mark: "
     "\"x\\x1b[2J\xC3\xA9\\x00y\"\n"
     "Individuals: 3\nWith notes: 2\nBlocks a repair would rewrite: 2\n"
     "Blocks it would change: 1\nChains it would skip: 0\n",
     ""},
    {"PointerOutOfRange",
     [](const TempFolder& f) {
       DataSet set = small_set("a\0\0\0"sv, "b\0\0\0"sv);
       // 0xFFFF is the 65535 of the report. RIN 2 counts among those with notes since its pointer
       // is not 0, but RIN 3 is never visited: hence 2 with notes and only RIN 1's block to
       // rewrite.
       dataset::set_notes_pointer(set, 2, 0xFFFF);
       return write(f, set);
     },
     1,
     "RIN 2: pointer out of range: the notes pointer holds 65535\n"
     "A repair stops at RIN 2 with an error report (No RESUME): it repairs no later "
     "individual, and the check goes no further either.\n"
     "Individuals: 3 (checked: RIN 1 to 2)\nWith notes: 2\nBlocks a repair would rewrite: 1\n"
     "Blocks it would change: 0\nChains it would skip: 0\n",
     ""},
    {"NotesFileMissing",
     [](const TempFolder& f) {
       // Writes the individuals alone. Without the notes file there is nothing to report on, so
       // the status is 2 and standard output stays empty.
       dataset::write_file(f.path() / "INDIV2.DAT", small_set("", "").individuals);
       return f.typed();
     },
     2, "", "vornel10: NOTES2.DAT in {path}: File not found\n"},
    {"NotesFileOfOneByte",
     [](const TempFolder& f) {
       write_set(f, small_set("", ""));
       // Replaces the full notes file with a single byte: the file exists, but the check must
       // refuse it as it does a missing one, with a message that gives the reason.
       dataset::write_file(f.path() / "NOTES2.DAT", {'x'});
       return f.typed();
     },
     2, "",
     "vornel10: NOTES2.DAT in {path}: holds at most one byte, so a repair takes it as missing\n"},
    {"IndividualsFileMissing",
     [](const TempFolder& f) {
       // Unlike missing notes, missing individuals still give a report with zero counts. The
       // status is 1 because a repair would create the file.
       dataset::write_file(f.path() / "NOTES2.DAT", small_set("", "").notes);
       return f.typed();
     },
     1,
     "INDIV2.DAT is missing in {folder}: a repair would create it empty and repair nothing.\n"
     "Individuals: 0\nWith notes: 0\nBlocks a repair would rewrite: 0\n"
     "Blocks it would change: 0\nChains it would skip: 0\n",
     ""},
    {"IndividualsFileEmpty",
     [](const TempFolder& f) {
       dataset::write_file(f.path() / "NOTES2.DAT", small_set("", "").notes);
       // The file exists but is empty, so a repair would neither create nor change anything, and
       // the status is 0 where the missing file gives 1.
       dataset::write_file(f.path() / "INDIV2.DAT", {});
       return f.typed();
     },
     0,
     "INDIV2.DAT in {folder} holds no individual record: a repair would visit no individual.\n"
     "Individuals: 0\nWith notes: 0\nBlocks a repair would rewrite: 0\n"
     "Blocks it would change: 0\nChains it would skip: 0\n",
     ""},
    {"NotesFileWithAnotherName",
     [](const TempFolder& f) {
       write_set(f, small_set("a\0\0\0"sv, "\0\0\0"sv));
       // The link is a second name for the same file, so writing to one name changes both. The set
       // itself is clean, so the status 1 comes from the link alone; the counts are still printed.
       std::filesystem::create_hard_link(f.path() / "NOTES2.DAT", f.path() / "NOTES2.BAK");
       return f.typed();
     },
     1,
     "A repair would stop before writing anything: NOTES2.DAT in {folder} has 1 other name (a "
     "hard link, as a backup made with links has), and repairing it would change that copy too, "
     "so nothing was written. Give it a copy of its own first (copy it to a new file, then put "
     "the copy in its place) and run again.\n"
     "Individuals: 3\nWith notes: 2\nBlocks a repair would rewrite: 2\n"
     "Blocks it would change: 0\nChains it would skip: 0\n",
     ""},
    {"FolderMissing", [](const TempFolder& f) { return f.typed() + "/NOSUCH"; }, 2, "",
     "vornel10: NOTES2.DAT in {path}: Path not found\n"},
};

// Every file of a folder, byte for byte.
std::map<std::string, dataset::Bytes> snapshot(const std::filesystem::path& folder) {
  // A hard link shows up as a file of its own, so its bytes are compared too.
  std::map<std::string, dataset::Bytes> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    files[entry.path().filename().string()] = dataset::read_file(entry.path());
  }
  return files;
}

class CheckProgram : public ::testing::TestWithParam<StatusCase> {};

// Runs the real program on a prepared folder and compares both streams whole, not just their
// beginnings, so any extra line fails the test. The snapshots on either side of the run show that
// the check wrote nothing.
TEST_P(CheckProgram, ReportsOnStandardOutputAndExitsWithItsStatus) {
  const StatusCase& c = GetParam();
  TempFolder folder;
  const std::string path = c.prepare(folder);
  const auto before = snapshot(folder.path());
  ProcessOptions options;
  options.arguments = {"--check", path};
  // Fixes the character set of the output whatever the tester's own locale is: byte 0x82 must come
  // out as the two UTF-8 bytes C3 A9.
  options.environment = {{"LC_ALL", "C.UTF-8"}};

  ProcessEnd end = run_program("", options);

  EXPECT_EQ(end.status, c.status);
  // A report begins with the folder the check found the data set in.
  std::string output = c.output.empty() ? "" : "Folder: {folder}\n" + c.output;
  // Replaces the placeholder wherever it stands, as it can occur twice: in the added first line
  // and in the text of the case. The 8 below is the length of "{folder}".
  for (auto at = output.find("{folder}"); at != std::string::npos; at = output.find("{folder}")) {
    output.replace(at, 8, path);
  }
  EXPECT_EQ(end.output, output);
  std::string errors = c.errors;
  if (auto at = errors.find("{path}"); at != std::string::npos) {
    // 6 is the length of "{path}". Error messages show the path with a backslash after it, while
    // the report shows the folder without one.
    errors.replace(at, 6, path + "\\");
  }
  EXPECT_EQ(end.errors, errors);
  EXPECT_EQ(snapshot(folder.path()), before) << "the check changed or created a file";
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckProgram, ::testing::ValuesIn(kStatusCases), CaseName{});

// --summary gives the counts alone, with the same status.
TEST(CheckSummary, GivesTheCountsAloneWithTheSameStatus) {
  // The set has one chain with stray bytes, so a full report would hold a folder line and a
  // finding. Comparing the whole output shows that --summary drops both, and status 1 shows that
  // the finding still counts.
  TempFolder folder;
  const std::string path = write(folder, small_set("a\0\0\0stray"sv, "b\0\0\0"sv));
  ProcessOptions options;
  options.arguments = {"--check", path, "--summary"};

  ProcessEnd end = run_program("", options);

  EXPECT_EQ(end.status, 1);
  EXPECT_EQ(end.output,
            "Individuals: 3\nWith notes: 2\nBlocks a repair would rewrite: 2\n"
            "Blocks it would change: 1\nChains it would skip: 0\n");
}

// The two _start fields are only the beginnings of what is printed, so longer help texts can grow
// without breaking a case. An empty one demands that the stream stay empty.
struct OptionCase {
  const char* name;
  friend void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }
  std::vector<std::string> arguments;
  int status;
  std::string output_start;
  std::string errors_start;
};

class ProgramOptions : public ::testing::TestWithParam<OptionCase> {};

TEST_P(ProgramOptions, AnswerWithoutStartingTheRepair) {
  const OptionCase& c = GetParam();
  ProcessOptions options;
  options.arguments = c.arguments;
  ProcessEnd end = run_program("", options);
  EXPECT_EQ(end.status, c.status);
  EXPECT_TRUE(end.output.starts_with(c.output_start)) << end.output;
  EXPECT_TRUE(end.errors.starts_with(c.errors_start)) << end.errors;
  // Every string starts with the empty string, so the prefix test above proves nothing for an
  // empty expectation; this asks for real silence.
  if (c.output_start.empty()) {
    EXPECT_EQ(end.output, "");
  }
  if (c.errors_start.empty()) {
    EXPECT_EQ(end.errors, "");
  }
}

// Answers that were asked for go to standard output with status 0. Command lines that cannot be
// accepted give status 2, with the reason on standard error and nothing on standard output.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramOptions,
    ::testing::Values(
        OptionCase{"Help", {"--help"}, 0, "Usage: vornel10 [PATH]\n", ""},
        OptionCase{"Version", {"--version"}, 0, "vornel10 1.2\n", ""},
        OptionCase{"UnknownOption", {"--fix"}, 2, "", "vornel10: unrecognized option '--fix'\n"},
        OptionCase{"CheckWithoutPath",
                   {"--check"},
                   2,
                   "",
                   "vornel10: option '--check' requires an argument\nUsage: vornel10 ["},
        OptionCase{"TwoPaths",
                   {"/srv/paf", "/srv/old"},
                   2,
                   "",
                   "vornel10: unexpected argument '/srv/old'\n"}),
    CaseName{});

TEST(CheckCommand, AReportThatCannotBeWrittenIsAFailure) {
  TempFolder folder;
  write_set(folder, small_set("a\0\0\0"sv, "b\0\0\0"sv));
  PosixHostFileSystem host{""};
  std::ostringstream out;
  std::ostringstream errors;
  // With badbit set beforehand, whatever is written to out fails, as on a full disk, while errors
  // still works. The data set is clean, so the failure status can only come from the lost report.
  out.setstate(std::ios::badbit);

  EXPECT_EQ(run_check(host, folder.typed(), HostCharset::code_page_bytes(), out, errors),
            kCheckUnreadable);
  EXPECT_EQ(errors.str(), "vornel10: the report could not be written\n");
}

TEST(CheckCommand, FindsTheDataSetThroughAMappedDrive) {
  TempFolder folder;
  write_set(folder, small_set("a\0\0\0s"sv, "b\0\0\0"sv));
  // Maps drive D to the folder. The test then asks for "d:" in lower case, so the letter must
  // match in either case.
  PosixHostFileSystem host{"D=" + folder.typed()};

  CheckResult check = check_data_set(host, "d:");

  ASSERT_TRUE(check.report) << check.failure;
  // The single stray byte s behind the first mark gives status 1, which shows that the mapped
  // folder's own data was read.
  EXPECT_EQ(check.report->exit_status(), 1);
}

}  // namespace
}  // namespace vornel::testing
