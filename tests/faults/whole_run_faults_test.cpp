// Every host call of a whole run fails in turn, with every errno the host's refusal table
// knows (and one it does not, and a short transfer): the run must end as the rules say, leave
// no descriptor open, leave each notes record as it was or as the repair makes it, and never
// touch INDIV2.DAT or make another file.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/faults/fault_oracle.h"
#include "tests/faults/notes_comparison.h"
#include "tests/faults/whole_run.h"
#include "tests/repair/case_name.h"
#include "tests/support/fault_injecting_host.h"
#include "tools/dataset/expected_repair.h"

namespace vornel::testing {
namespace {

// The errnos of the host's refusal table and one it does not know.
constexpr std::array kErrors{ENOENT, ENOTDIR, ENAMETOOLONG, ELOOP,     EACCES, EPERM,  EISDIR,
                             EBADF,  EROFS,   EBUSY,        ETXTBSY,   EMFILE, ENFILE, ENOSPC,
                             EDQUOT, EFBIG,   EIO,          ENOMEDIUM, ENXIO,  ENODEV, EINVAL};
constexpr int kShortTransfer = 0;  // in place of an errno: the transfer moves only part
constexpr std::size_t kShortBytes = 100;

struct Variant {
  const char* name;
  RunSetup setup;
  friend void PrintTo(const Variant& v, std::ostream* os) { *os << v.name; }
};

constexpr std::array kVariants{Variant{"ReadWrite", {false, false}},
                               Variant{"ReadOnlyNotes", {true, false}},
                               Variant{"LowerCaseNames", {false, true}}};

// The clean runs themselves: a whole repair, and a read-only notes file that ends the run at
// its first write with nothing changed.
class CleanRun : public ::testing::TestWithParam<Variant> {};

TEST_P(CleanRun, RepairsOrEndsAtTheFirstWrite) {
  const dataset::Generated data = small_set();
  ASSERT_GT(data.split_marks, 0);
  WholeRun whole(GetParam().setup);
  RunRecord clean = whole.run(data.set);
  EXPECT_EQ(clean.open_descriptors, 0u);
  EXPECT_EQ(clean.after.individuals, data.set.individuals);
  if (GetParam().setup.read_only_notes) {
    EXPECT_EQ(clean.outcome.exit_status, 1);
    EXPECT_TRUE(ends_with_no_resume(clean.transcript)) << clean.transcript;
    EXPECT_EQ(clean.after.notes, data.set.notes);
  } else {
    EXPECT_EQ(clean.outcome.exit_status, 0);
    EXPECT_TRUE(clean.transcript.ends_with("**** ALL DONE ****\r\n")) << clean.transcript;
    EXPECT_EQ(clean.after.notes, dataset::expected_repair(data.set).notes);
  }
}

// The opens after the data folder is held find their names in what the first search read: no
// folder on the way, the data folder among them, is listed a second time, and the working
// directory is read once.
TEST_P(CleanRun, ListsEachFolderOnceAndReadsTheWorkingDirectoryOnce) {
  WholeRun whole(GetParam().setup);
  const RunRecord clean = whole.run(small_set().set);
  std::map<std::string, int> listings;
  for (const LoggedCall& call : clean.log) {
    if (call.kind == HostCall::kListDirectory) ++listings[call.path];
  }
  EXPECT_TRUE(listings.contains(whole.data_folder().string()));
  for (const auto& [folder, times] : listings) EXPECT_EQ(times, 1) << folder;
  int working_directory_reads = 0;
  for (const LoggedCall& call : clean.log) {
    if (call.kind == HostCall::kWorkingDirectory) ++working_directory_reads;
  }
  EXPECT_EQ(working_directory_reads, 1);
}

INSTANTIATE_TEST_SUITE_P(Variants, CleanRun, ::testing::ValuesIn(kVariants), CaseName{});

std::optional<PartlyWritten> partly_written(const LoggedCall& call, int error) {
  if (call.kind != HostCall::kPwrite || error != kShortTransfer) return std::nullopt;
  return PartlyWritten{static_cast<int>(call.offset / dataset::kBlockSize) + 1, kShortBytes};
}

struct SweepCase {
  std::string name;
  Variant variant;
  HostCall kind;
  friend void PrintTo(const SweepCase& c, std::ostream* os) { *os << c.name; }
};

class EveryCallFails : public ::testing::TestWithParam<SweepCase> {
 protected:
  void check(const RunRecord& clean, const RunRecord& run, const PlannedFault& fault) {
    EXPECT_EQ(run.open_descriptors, 0u) << "a descriptor was left open";
    EXPECT_EQ(run.after.individuals, data_.set.individuals) << "INDIV2.DAT changed";
    EXPECT_EQ(run.folder_names, clean.folder_names) << "the data folder's files changed";
    EXPECT_EQ(run.outcome.signal, 0);
    switch (expected_outcome(clean.log, fault, naming_)) {
      case Expected::kAsClean:
        EXPECT_EQ(run.outcome.exit_status, clean.outcome.exit_status);
        EXPECT_EQ(run.transcript, clean.transcript);
        EXPECT_EQ(run.after.notes, clean.after.notes);
        return;
      case Expected::kNotFoundThenClean:
        EXPECT_EQ(run.outcome.exit_status, clean.outcome.exit_status);
        EXPECT_NE(run.transcript.find(kEntered + kNotFound + kEntered), std::string::npos)
            << run.transcript;
        EXPECT_EQ(after_last_entry(run.transcript), after_last_entry(clean.transcript));
        EXPECT_EQ(run.after.notes, clean.after.notes);
        return;
      case Expected::kNoResume:
        EXPECT_EQ(run.outcome.exit_status, 1);
        EXPECT_TRUE(ends_with_no_resume(run.transcript)) << run.transcript;
        EXPECT_EQ(run.transcript.find(kNotFound), std::string::npos) << run.transcript;
        for (const std::string& fault_text :
             notes_faults({data_.set.notes, repaired_.notes, write_order_}, run.after.notes,
                          partly_written(clean.log[fault.at], fault.error))) {
          ADD_FAILURE() << fault_text;
        }
        return;
    }
  }

  const dataset::Generated data_ = small_set();
  const dataset::RepairResult repaired_ = dataset::expected_repair(data_.set);
  std::vector<int> write_order_;  // of a whole repair
  Naming naming_;                 // the typed "paf" and the program's NOTES2.DAT against the host
};

TEST_P(EveryCallFails, EndsAsTheRulesSayAndLosesNothing) {
  const SweepCase& c = GetParam();
  write_order_ = written_records(WholeRun().run(data_.set).log);
  WholeRun whole(c.variant.setup);
  const RunRecord clean = whole.run(data_.set);
  const bool lower_case = c.variant.setup.lower_case_names;
  naming_ = {whole.data_folder().string(), lower_case, !lower_case};
  std::vector<int> errors(kErrors.begin(), kErrors.end());
  if (c.kind == HostCall::kPread || c.kind == HostCall::kPwrite) errors.push_back(kShortTransfer);
  // The host's own answer when another program holds the file locked.
  if (c.kind == HostCall::kLock) errors.push_back(EAGAIN);
  int calls = 0;
  for (std::size_t at = 0; at < clean.log.size(); ++at) {
    const LoggedCall& call = clean.log[at];
    if (call.kind != c.kind) continue;
    ++calls;
    for (int error : errors) {
      SCOPED_TRACE("call " + std::to_string(call.nth) + " fails with errno " +
                   std::to_string(error) + (error == kShortTransfer ? " (short)" : ""));
      RunRecord run = whole.run(data_.set, [&](FaultInjectingHostFileSystem& host) {
        if (error == kShortTransfer) {
          host.shorten(c.kind, call.nth, kShortBytes);
        } else {
          host.fail(c.kind, call.nth, error);
        }
      });
      check(clean, run, {at, error});
      if (HasFailure()) return;
    }
  }
  EXPECT_GT(calls, 0) << "the clean run makes no call of this kind";
}

std::vector<SweepCase> sweep_cases() {
  constexpr std::array<std::pair<const char*, HostCall>, kHostCallKinds> kinds{{
      {"Open", HostCall::kOpen},
      {"Read", HostCall::kPread},
      {"Write", HostCall::kPwrite},
      {"Close", HostCall::kClose},
      {"Status", HostCall::kStatus},
      {"ListDirectory", HostCall::kListDirectory},
      {"WorkingDirectory", HostCall::kWorkingDirectory},
      {"SyncData", HostCall::kSyncData},
      {"OpenFolder", HostCall::kOpenFolder},
      {"Lock", HostCall::kLock},
  }};
  std::vector<SweepCase> cases;
  for (const Variant& variant : kVariants) {
    for (const auto& [kind_name, kind] : kinds) {
      // The case of the names matters only to the calls that find and open the files.
      bool finds = kind != HostCall::kPread && kind != HostCall::kPwrite &&
                   kind != HostCall::kClose && kind != HostCall::kSyncData;
      if (variant.setup.lower_case_names && !finds) continue;
      // A notes file that cannot be written ends the run before anything is flushed.
      if (variant.setup.read_only_notes && kind == HostCall::kSyncData) continue;
      cases.push_back({std::string(variant.name) + kind_name, variant, kind});
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Calls, EveryCallFails, ::testing::ValuesIn(sweep_cases()), CaseName{});

}  // namespace
}  // namespace vornel::testing
