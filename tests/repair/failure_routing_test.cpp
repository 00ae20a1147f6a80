// Failures during whole runs: which ones the error trap sends back to the not-found screen and
// which end the run with "No RESUME", what is left written, and that no file stays open.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "tests/repair/case_name.h"
#include "tests/repair/program_run.h"
#include "tests/support/fault_injecting_host.h"
#include "tests/support/read_only_file_host.h"
#include "tests/support/report_text.h"
#include "tools/dataset/layout.h"

namespace vornel::testing {
namespace {

using dataset::DataSet;

// Three individuals, each with a one-block chain whose mark has stray bytes behind it.
DataSet three_individuals() {
  DataSet set = dataset::blank_data_set(3, 3);
  for (int rin = 1; rin <= 3; ++rin) {
    dataset::set_notes_pointer(set, rin, static_cast<std::uint16_t>(rin));
    dataset::set_block(set, rin, 0, std::string_view{"notes\0\0\0stray", 13});
  }
  return set;
}

// The block as the pass leaves it: "notes" and NULs.
DataSet repaired(DataSet set, std::initializer_list<int> blocks) {
  for (int block : blocks) dataset::set_block(set, block, 0, std::string_view{"notes"});
  return set;
}

bool ended_with_no_resume(const ProgramRun& program) {
  return end_of_no_resume_report(program.transcript()).has_value();
}

struct FaultCase {
  const char* name;
  HostCall call;
  int nth;  // counted from the start of the run; a close, among the closes of files
  int error;
  bool back_to_not_found;
  // The first folder on the way cannot be opened by its name either (with the same error), so
  // that the search lists the folder it lies in.
  bool folder_not_found_by_name = false;
  friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};

class HostFault : public ::testing::TestWithParam<FaultCase> {};

// The calls of a clean run with the same keys over the same data set, in a folder of its own.
std::vector<LoggedCall> clean_calls(const DataSet& set) {
  TempFolder folder;
  write_set(folder, set);
  ProgramRun clean;
  clean.type_path(folder.typed()).type({"q"});
  (void)clean.run();
  return clean.host.log();
}

// Which close of the run, counting every close, is its nth close of a file: folders looked at
// on the way by their names are closed too.
int close_of_file(const std::vector<LoggedCall>& log, int nth) {
  int closes = 0;
  for (const LoggedCall& call : log) {
    if (call.kind != HostCall::kClose) continue;
    ++closes;
    if (call.path.empty() && --nth == 0) return closes;
  }
  return 0;
}

TEST_P(HostFault, IsRoutedByTheTrap) {
  const FaultCase& c = GetParam();
  TempFolder folder;
  const DataSet before = three_individuals();
  write_set(folder, before);
  ProgramRun program;
  program.type_path(folder.typed()).type({"q"});
  const int nth = c.call == HostCall::kClose ? close_of_file(clean_calls(before), c.nth) : c.nth;
  ASSERT_GT(nth, 0);
  program.host.fail(c.call, nth, c.error);
  if (c.folder_not_found_by_name) program.host.fail(HostCall::kOpenFolder, 1, c.error);

  RunOutcome outcome = program.run();

  DataSet after = read_set(folder);
  EXPECT_EQ(after.individuals, before.individuals);
  EXPECT_EQ(after.notes, before.notes);
  if (c.back_to_not_found) {
    EXPECT_EQ(outcome.exit_status, 0);
    EXPECT_EQ(program.row(3), "NOTES2.DAT not found in " + folder.typed() + "\\");
    EXPECT_EQ(program.transcript().find("No RESUME"), std::string::npos);
  } else {
    EXPECT_EQ(outcome.exit_status, 1);
    EXPECT_TRUE(ended_with_no_resume(program)) << program.transcript();
    EXPECT_NE(program.transcript().find("\r\nHit any key to return to system\r\n"),
              std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostFault,
    ::testing::Values(FaultCase{"ExistenceOpenFileMissing", HostCall::kOpen, 1, ENOENT, true},
                      FaultCase{"ExistenceOpenAccessDenied", HostCall::kOpen, 1, EACCES, true},
                      FaultCase{"ExistenceOpenDriveNotReady", HostCall::kOpen, 1, ENXIO, true},
                      FaultCase{"ExistenceOpenDeviceError", HostCall::kOpen, 1, EIO, true},
                      FaultCase{"ExistenceOpenNoHandleLeft", HostCall::kOpen, 1, EMFILE, true},
                      FaultCase{"ExistenceOpenKindUnknown", HostCall::kStatus, 1, EIO, true},
                      FaultCase{"PathUnreadable", HostCall::kListDirectory, 1, EIO, true, true},
                      FaultCase{"ExistenceLength", HostCall::kStatus, 2, EIO, false},
                      FaultCase{"ExistenceClose", HostCall::kClose, 1, EIO, false},
                      FaultCase{"RandomReopen", HostCall::kOpen, 2, EMFILE, false},
                      FaultCase{"IndividualsOpen", HostCall::kOpen, 3, EMFILE, false},
                      FaultCase{"IndividualRead", HostCall::kPread, 1, EIO, false},
                      FaultCase{"BlockRead", HostCall::kPread, 2, EIO, false},
                      FaultCase{"BlockWriteDiskFull", HostCall::kPwrite, 1, ENOSPC, false},
                      FaultCase{"BlockWriteDeviceError", HostCall::kPwrite, 1, EIO, false},
                      FaultCase{"BlockWriteProtected", HostCall::kPwrite, 1, EROFS, false}),
    CaseName{});

struct BadNumberCase {
  const char* name;
  std::uint16_t pointer_of_rin_2;
  std::uint16_t link_of_block_2;
  friend void PrintTo(const BadNumberCase& c, std::ostream* os) { *os << c.name; }
};

class BadBlockNumber : public ::testing::TestWithParam<BadNumberCase> {};

TEST_P(BadBlockNumber, EndsWithNoResumeAndEarlierBlocksStayWritten) {
  const BadNumberCase& c = GetParam();
  TempFolder folder;
  DataSet before = three_individuals();
  dataset::set_notes_pointer(before, 2, c.pointer_of_rin_2);
  if (c.link_of_block_2 != 0)
    dataset::set_block(before, 2, c.link_of_block_2, std::string(254, 'x'));
  write_set(folder, before);
  ProgramRun program;
  program.type_path(folder.typed());

  RunOutcome outcome = program.run();

  EXPECT_EQ(outcome.exit_status, 1);
  EXPECT_TRUE(ended_with_no_resume(program)) << program.transcript();
  EXPECT_EQ(program.shown_rins(), std::vector<int>{1});
  DataSet after = read_set(folder);
  EXPECT_EQ(after.notes, repaired(before, {1}).notes);
  EXPECT_EQ(after.individuals, before.individuals);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadBlockNumber,
                         ::testing::Values(BadNumberCase{"Pointer65535", 65535, 0},
                                           BadNumberCase{"Pointer32768", 32768, 0},
                                           BadNumberCase{"Link32768", 2, 32768},
                                           BadNumberCase{"Link65535", 2, 65535}),
                         CaseName{});

TEST(BadBlockNumber, TheReportNamesTheSameAddressEveryTime) {
  std::string reports[2];
  for (std::string& report : reports) {
    TempFolder folder;
    DataSet set = three_individuals();
    dataset::set_notes_pointer(set, 2, 65535);
    write_set(folder, set);
    ProgramRun program;
    program.type_path(folder.typed());
    (void)program.run();
    report = program.transcript().substr(program.transcript().find("No RESUME"));
  }
  EXPECT_EQ(reports[0], reports[1]);
}

TEST(ReadOnlyNotesFile, PassesTheCheckThenFailsAtTheFirstWriteLeavingItUnchanged) {
  TempFolder folder;
  const DataSet before = three_individuals();
  write_set(folder, before);
  ProgramRun program;
  ReadOnlyFileHost read_only(program.host, "NOTES2.DAT");
  program.used_host = &read_only;
  program.type_path(folder.typed());

  RunOutcome outcome = program.run();

  EXPECT_EQ(outcome.exit_status, 1);
  EXPECT_TRUE(ended_with_no_resume(program)) << program.transcript();
  EXPECT_NE(program.transcript().find("STANDBY"), std::string::npos);
  EXPECT_TRUE(program.shown_rins().empty());
  EXPECT_EQ(read_set(folder).notes, before.notes);
}

TEST(ResumedTrap, TakesTheNextFailureAgain) {
  // The first check fails through the trap; after R the second one fails the same way.
  TempFolder folder;
  ProgramRun program;
  program.type_path(folder.typed()).type({"r"});
  program.keys.type_bytes(folder.typed() + "/missing");
  program.keys.type({"\r", "q"});
  EXPECT_EQ(program.run().exit_status, 0);
  EXPECT_EQ(program.row(3), "NOTES2.DAT not found in " + folder.typed() + "/missing\\");
  EXPECT_EQ(program.errors.error_number(), 0);
}

}  // namespace
}  // namespace vornel::testing
