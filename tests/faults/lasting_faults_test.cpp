// Faults that last: a device that goes away at some call and refuses every call from then
// on, and a data folder whose files seem to vanish after the hand-over. The run must still
// end as the rules say, with every descriptor closed and nothing half written.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string>

#include "tests/faults/fault_oracle.h"
#include "tests/faults/notes_comparison.h"
#include "tests/faults/whole_run.h"
#include "tests/support/fault_injecting_host.h"
#include "tools/dataset/expected_repair.h"

namespace vornel::testing {
namespace {

using Repeat = FaultInjectingHostFileSystem::Repeat;

// Fails every call of every kind from the call at this position of the log on.
FaultPlan gone_from(const std::vector<LoggedCall>& log, std::size_t at, int error) {
  return [&log, at, error](FaultInjectingHostFileSystem& host) {
    std::array<int, kHostCallKinds> before{};
    for (std::size_t i = 0; i < at; ++i) ++before[static_cast<std::size_t>(log[i].kind)];
    for (std::size_t kind = 0; kind < kHostCallKinds; ++kind) {
      host.fail(static_cast<HostCall>(kind), before[kind] + 1, error, Repeat::kFromThenOn);
    }
  };
}

class DeviceGone : public ::testing::TestWithParam<int> {};

TEST_P(DeviceGone, FromAnyCallOnEndsAsTheRulesSay) {
  const dataset::Generated data = small_set();
  const dataset::RepairResult repaired = dataset::expected_repair(data.set);
  WholeRun whole;
  const RunRecord clean = whole.run(data.set);
  const std::vector<int> order = written_records(clean.log);
  for (std::size_t at = 0; at < clean.log.size(); ++at) {
    SCOPED_TRACE("every call fails from call " + std::to_string(at + 1) + " of the run on");
    RunRecord run = whole.run(data.set, gone_from(clean.log, at, GetParam()));
    EXPECT_EQ(run.open_descriptors, 0u);
    EXPECT_EQ(run.after.individuals, data.set.individuals);
    EXPECT_EQ(run.folder_names, clean.folder_names);
    const bool only_folder_closes_left = std::all_of(
        clean.log.begin() + static_cast<std::ptrdiff_t>(at), clean.log.end(),
        [](const LoggedCall& call) { return call.kind == HostCall::kClose && !call.path.empty(); });
    if (only_folder_closes_left) {
      // The held folder's close, the last call of all, has nothing left to lose.
      EXPECT_EQ(run.outcome.exit_status, clean.outcome.exit_status);
      EXPECT_EQ(run.after.notes, repaired.notes);
    } else if (in_input_open(clean.log, at)) {
      // The second try fails the same way; the input then ends at the choice, unrepaired.
      EXPECT_EQ(run.outcome.exit_status, 1);
      EXPECT_TRUE(run.transcript.ends_with(kEntered + kNotFound + kEntered + kNotFound))
          << run.transcript;
      EXPECT_EQ(run.after.notes, data.set.notes);
    } else {
      EXPECT_EQ(run.outcome.exit_status, 1);
      EXPECT_TRUE(ends_with_no_resume(run.transcript)) << run.transcript;
      for (const std::string& fault :
           notes_faults({data.set.notes, repaired.notes, order}, run.after.notes)) {
        ADD_FAILURE() << fault;
      }
    }
    if (HasFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Errors, DeviceGone, ::testing::Values(EIO, ENXIO),
                         [](const ::testing::TestParamInfo<int>& case_info) {
                           return case_info.param == EIO ? std::string("DeviceError")
                                                         : std::string("NoDevice");
                         });

// INDIV2.DAT seems missing and cannot be made either: "File not found" after the notes file
// was opened for the pass. The not-found screen follows, and R with the same path must find
// the notes file free to open again.
TEST(FileNotFoundAfterTheHandOver, TheNotesFileIsFreeForTheNextTry) {
  const dataset::Generated data = small_set();
  WholeRun whole;
  const RunRecord clean = whole.run(data.set);
  RunRecord run = whole.run(data.set, [](FaultInjectingHostFileSystem& host) {
    host.fail(HostCall::kOpen, 3, ENOENT);  // INDIV2.DAT for reading and writing
    host.fail(HostCall::kOpen, 4, ENOENT);  // and the open that would make it
  });
  EXPECT_EQ(run.outcome.exit_status, 0);
  EXPECT_NE(run.transcript.find(kEntered + kNotFound + kEntered), std::string::npos)
      << run.transcript;
  EXPECT_EQ(after_last_entry(run.transcript), after_last_entry(clean.transcript));
  EXPECT_EQ(run.after.notes, dataset::expected_repair(data.set).notes);
  EXPECT_EQ(run.open_descriptors, 0u);
}

}  // namespace
}  // namespace vornel::testing
