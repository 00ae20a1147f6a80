// The check against the repair itself and against the independent model of the repair: on
// each data set the check reports, block for block, what a real repair then changes; it changes no
// byte and creates no file; and a check after the repair finds nothing left to change.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string_view>

#include "repair/check_mode.h"
#include "tests/repair/case_name.h"
#include "tests/repair/program_run.h"
#include "tests/support/fault_injecting_host.h"
#include "tests/support/native_host.h"
#include "tools/dataset/expected_repair.h"
#include "tools/dataset/files.h"
#include "tools/dataset/generate.h"

namespace vornel::testing {
namespace {

using dataset::DataSet;
using namespace std::string_view_literals;

using dataset::one_chain_set;

// The head opens a block's text and the tail closes it, so a case can place NULs at either edge of
// a block. Literals holding NULs need the sv suffix: a view made from a plain char pointer would
// end at the first NUL.
std::string text(std::string_view head, std::string_view tail = {}) {
  return dataset::filled_text(head, tail);
}

// Individuals 1 to n, each with the notes pointer given (0: no notes).
DataSet pointers(DataSet set, const std::vector<std::uint16_t>& stored) {
  // stored[0] belongs to RIN 1, hence the + 1: {1, 0, 2} sends RIN 1 to block 1, gives RIN 2 no
  // notes and sends RIN 3 to block 2.
  for (std::size_t i = 0; i < stored.size(); ++i) {
    dataset::set_notes_pointer(set, static_cast<int>(i) + 1, stored[i]);
  }
  return set;
}

// Pair i becomes block i + 1, as a link and a text; a link of 0 names no next block. No notes
// pointer is set here, so callers pass the result to pointers().
DataSet blocks_for(int individuals, const std::vector<std::pair<std::uint16_t, std::string>>& b) {
  DataSet set = dataset::blank_data_set(individuals, static_cast<int>(b.size()));
  for (std::size_t i = 0; i < b.size(); ++i) {
    dataset::set_block(set, static_cast<int>(i) + 1, b[i].first, b[i].second);
  }
  return set;
}

DataSet generated(std::uint32_t seed, dataset::Damage damage) {
  dataset::GenerateOptions options;
  options.seed = seed;
  options.individuals = 120;
  options.damage = damage;
  return dataset::generate(options).set;
}

// build is a function, so a test makes its own fresh set when it runs, not while the table is
// initialized. PrintTo makes a failing test show the case's name.
struct AgreeCase {
  const char* name;
  friend void PrintTo(const AgreeCase& c, std::ostream* os) { *os << c.name; }
  std::function<DataSet()> build;
};

const AgreeCase kCases[] = {
    {"StrayBytesBehindTheMark",
     [] {
       return one_chain_set({{2, text("Born by the river.")}, {0, text("Wed.\0\0\0stray"sv)}});
     }},
    {"SplitOnePlusTwo",
     [] {
       // The mark is three NULs in a row and may straddle a link: one NUL ends block 1 and two
       // open block 2, so "strays" lies behind the mark.
       return one_chain_set({{2, text("one", "\0"sv)}, {0, text("\0\0strays"sv)}});
     }},
    {"SplitTwoPlusOne",
     [] {
       return one_chain_set({{2, text("two", "\0\0"sv)}, {0, text("\0strays"sv)}});
     }},
    {"NonNulEndResetsTheCarry",
     [] {
       // Block 1 ends in one NUL and block 3 opens with two, but the z that ends block 2 lies
       // between them. A count kept across block 2 would see a mark before the c; the real one
       // follows it.
       return one_chain_set(
           {{2, text("a", "\0"sv)}, {3, text("b", "z")}, {0, text("\0\0c\0\0\0strays"sv)}});
     }},
    {"MarkAt252RewrittenUnchanged",
     [] {
       // The mark fills the last three text bytes, so nothing lies behind it to clear. The block
       // can count as a rewrite while no byte of it changes.
       return one_chain_set({{0, text("", "\0\0\0"sv)}});
     }},
    {"AlreadyClean",
     [] {
       return one_chain_set({{0, text("clean\0\0\0"sv, "\0"sv)}});
     }},
    {"PartlyPresentLastBlock",
     [] {
       DataSet set = one_chain_set({{2, text("a")}, {3, text("b")}, {0, text("c\0\0\0zz"sv)}});
       // Block 3 starts at byte 768, so the file keeps its 2-byte link and 98 of its 254 text
       // bytes; 156 are missing.
       set.notes.resize(3 * 256 + 2 + 98);
       return set;
     }},
    {"PointerZeroAndNoCarryBetweenChains",
     [] {
       // Block 1 ends in two NULs and RIN 3's chain opens with one. If the count ran on from one
       // individual to the next, 2 + 1 would make a mark there and "second chain" would pass for
       // stray bytes.
       return pointers(blocks_for(3, {{0, text("first\0\0\0strays"sv, "\0\0"sv)},
                                      {0, text("\0second chain\0\0\0zz"sv)}}),
                       {1, 0, 2});
     }},
    {"TwoChainsEndInOneBlock",
     [] {
       // RIN 1 and RIN 2 both reach block 3; the second finds it already repaired.
       return pointers(
           blocks_for(2,
                      {{3, text("a")}, {3, text("b", "\0"sv)}, {0, text("\0\0c\0\0\0strays"sv)}}),
           {1, 2});
     }},
    {"LinkZero",
     [] {
       return one_chain_set({{0, text("no mark here")}});
     }},
    {"LinkBeyondTheEnd",
     [] {
       return one_chain_set({{40, text("no mark")}});
     }},
    {"Loop",
     [] {
       // Block 1 links to 2 and block 2 back to 1, with no mark in either, so a walk must notice
       // the loop in order to end.
       return one_chain_set({{2, text("a")}, {1, text("b")}});
     }},
    {"PointerBeyondTheEnd",
     [] {
       // Pointer 200 is past the only block, yet it does not stop the run as 40000 does in the
       // next case, so RIN 2's stray byte still counts.
       return pointers(blocks_for(2, {{0, text("x\0\0\0y"sv)}}), {200, 1});
     }},
    {"PointerOutOfRangeStopsTheRepair",
     [] {
       // RIN 2's bad pointer stands between two chains with one stray byte each: RIN 1's is
       // repaired, RIN 3's is never reached.
       return pointers(blocks_for(3, {{0, text("a\0\0\0s"sv)}, {0, text("b\0\0\0s"sv)}}),
                       {1, 40000, 2});
     }},
    {"LinkOutOfRangeStopsTheRepair",
     [] {
       return one_chain_set({{0x8001, text("a")}});
     }},
    {"GeneratedWithBrokenChains",
     [] { return generated(1, {.link_zero = 2, .link_beyond = 2, .loops = 3}); }},
    {"GeneratedOtherSeed", [] { return generated(2, {.link_zero = 1, .loops = 1}); }},
    {"GeneratedWithABadPointer", [] { return generated(3, {.bad_pointers = 1}); }},
};

// Every file of a folder, byte for byte.
std::map<std::string, dataset::Bytes> snapshot(const std::filesystem::path& folder) {
  // Keyed by file name, so comparing two snapshots shows a created or removed file as well as a
  // changed byte.
  std::map<std::string, dataset::Bytes> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    files[entry.path().filename().string()] = dataset::read_file(entry.path());
  }
  return files;
}

// What the repair did to each block: text bytes changed, and bytes added at the file's end.
struct BlockChange {
  int changed = 0;
  int added = 0;
  friend bool operator==(const BlockChange&, const BlockChange&) = default;
};
using Changes = std::map<int, BlockChange>;

// Changes is an alias of a std::map, yet the test library finds this function, because argument
// lookup also searches the namespace of BlockChange, a template argument of the map.
void PrintTo(const Changes& changes, std::ostream* os) {
  for (const auto& [block, change] : changes) {
    *os << "\n  block " << block << ": " << change.changed << " changed, " << change.added
        << " added";
  }
}

// Walks the bytes of after, so it expects a repair never to shorten the file: bytes lost from the
// end would not be counted. Byte 300 belongs to block 300 / 256 = 1.
Changes changes_between(const dataset::Bytes& before, const dataset::Bytes& after) {
  Changes changes;
  for (std::size_t at = 0; at < after.size(); ++at) {
    const int block = static_cast<int>(at / dataset::kBlockSize);
    if (at >= before.size()) {
      // An entry comes into being only with a difference, so untouched blocks are absent from the
      // map and cannot upset the comparison with the report.
      ++changes[block].added;
    } else if (before[at] != after[at]) {
      ++changes[block].changed;
    }
  }
  return changes;
}

// The same, as the check reports it; a block a repair changes twice adds up.
Changes reported_changes(const CheckReport& report) {
  Changes changes;
  for (const Finding& finding : report.findings()) {
    if (const auto* changed = std::get_if<ChangedBlock>(&finding)) {
      // Even two zero counts would create an entry here and fail the comparison, so the check must
      // not report an unchanged block as changed.
      changes[changed->block].changed += changed->stray_bytes;
      // A block reached by two chains can be cleared twice, but it is filled up to its full length
      // once, so the larger count stands and is not summed.
      changes[changed->block].added =
          std::max(changes[changed->block].added, changed->missing_bytes);
    }
  }
  return changes;
}

// Collects the RIN of the findings of one kind, in report order and with repeats kept, so
// comparing with the model also checks the order.
template <class Kind>
std::vector<int> rins_of(const CheckReport& report) {
  std::vector<int> rins;
  for (const Finding& finding : report.findings()) {
    if (const auto* found = std::get_if<Kind>(&finding)) rins.push_back(found->rin);
  }
  return rins;
}

// The check gets a host of its own, so that program.host counts the writes of the repair alone.
NativeTestHost host_without_drives;

class CheckAgainstRepair : public ::testing::TestWithParam<AgreeCase> {};

// The order matters: the check runs on the untouched folder and is shown to have left it alone
// before the repair rewrites the same files in place. Comparing the files from before and after
// then gives the true changes.
TEST_P(CheckAgainstRepair, ReportsWhatTheRepairThenChanges) {
  TempFolder folder;
  const DataSet before = GetParam().build();
  write_set(folder, before);
  const auto files_before = snapshot(folder.path());

  CheckResult check = check_data_set(host_without_drives, folder.typed());

  ASSERT_TRUE(check.report) << check.failure;
  EXPECT_EQ(snapshot(folder.path()), files_before) << "the check changed the data set";
  ProgramRun program;
  program.type_path(folder.typed());
  RunOutcome repair = program.run();
  const DataSet after = read_set(folder);
  const CheckReport& report = *check.report;
  EXPECT_EQ(reported_changes(report), changes_between(before.notes, after.notes));
  // Holds because the repair issues one pwrite for a block it rewrites, including a block whose
  // bytes stay the same.
  EXPECT_EQ(report.rewrites(), program.host.calls(HostCall::kPwrite));
  // The bool compares as 0 or 1: the check must return 1 when the repair alters the notes or
  // itself ends with an error.
  EXPECT_EQ(report.exit_status(), after.notes != before.notes || repair.exit_status != 0);
  const dataset::RepairResult model = dataset::expected_repair(before);
  // The check and the repair share their walk of the chains; the independent model does not,
  // so the report is held against the model as well, for every case.
  EXPECT_EQ(reported_changes(report), changes_between(before.notes, model.notes))
      << "against the model";
  EXPECT_EQ(report.rewrites(), static_cast<std::int64_t>(model.repaired.size()))
      << "against the model";
  EXPECT_EQ(rins_of<BrokenChain>(report), model.unchanged);
  std::vector<int> stop = rins_of<OutOfRange>(report);
  // A fatal_rin of 0 means that no number was out of range. Otherwise the run stops there, so
  // there is exactly one such finding.
  EXPECT_EQ(stop, model.fatal_rin == 0 ? std::vector<int>{} : std::vector<int>{model.fatal_rin});
  // Broken chains are skipped and leave the repair's status at 0; only an out-of-range number
  // makes it 1.
  EXPECT_EQ(repair.exit_status, stop.empty() ? 0 : 1);
}

// Only changed blocks are ruled out, not other findings: broken chains and out-of-range numbers
// are still there after a repair, so the check's exit status need not be 0.
TEST_P(CheckAgainstRepair, FindsNothingToChangeAfterTheRepair) {
  TempFolder folder;
  write_set(folder, GetParam().build());
  ProgramRun program;
  program.type_path(folder.typed());
  (void)program.run();

  CheckResult check = check_data_set(host_without_drives, folder.typed());

  ASSERT_TRUE(check.report) << check.failure;
  EXPECT_TRUE(rins_of<ChangedBlock>(*check.report).empty());
}

// CaseName supplies the test names, which the test library requires to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CheckAgainstRepair, ::testing::ValuesIn(kCases), CaseName{});

}  // namespace
}  // namespace vornel::testing
