// Whole runs of the program over hand-made data sets: which blocks of NOTES2.DAT are written
// back with which bytes, which RINs are shown, which broken chains are named, and that
// INDIV2.DAT stays byte for byte as it was. Each case is also checked against the generator's
// own model of the repair.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <sstream>
#include <string_view>

#include "repair/run_summary.h"
#include "tests/repair/case_name.h"
#include "tests/repair/program_run.h"
#include "tests/support/fault_injecting_host.h"
#include "tests/support/generated_set.h"
#include "tools/dataset/expected_repair.h"
#include "tools/dataset/files.h"
#include "tools/dataset/generate.h"

namespace vornel::testing {
namespace {

using dataset::DataSet;
using namespace std::string_view_literals;

using dataset::one_chain_set;

// The tail lands at the end of the text, so text("one", "\0"sv) is a block whose position 254
// alone is NUL. Literals holding NULs need the sv suffix, because a view made from a plain literal
// stops at its first NUL.
std::string text(std::string_view head, std::string_view tail = {}) {
  return dataset::filled_text(head, tail);
}

// Positions count from 1 to 254, not from 0. A rewrite lists a block the pass writes back even
// when no byte changes, as with a mark at 252.
struct Rewrite {
  int block;
  int mark_position;  // text positions from here on become NUL
};

// The three lists are independent expectations: rewrites gives the bytes of the notes file, shown
// the RINs on the progress screen, broken the RINs whose chains stay untouched. A RIN without
// notes is in neither of the last two.
struct PassCase {
  const char* name;
  friend void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }
  std::function<DataSet()> build;
  std::vector<Rewrite> rewrites;
  std::vector<int> shown;
  std::vector<int> broken;
  std::size_t notes_length = 0;  // after the run; 0: as before
};

DataSet typical_run() {
  // One individual whose notes take blocks 7 and 9; the mark stands at text position 41.
  DataSet set = dataset::blank_data_set(1, 9);
  dataset::set_notes_pointer(set, 1, 7);
  dataset::set_block(set, 7, 9, text("Born in a small town near the river."));
  // The line and its newline fill positions 1 to 40, so the three NULs start at 41 and "stray" at
  // 44 must be cleared.
  dataset::set_block(set, 9, 0, text("Married twice; first to a weaver's son.\n\0\0\0stray"sv));
  return set;
}

DataSet partly_present_last_block() {
  // Block 3 (record 4) stops after 98 text bytes without a mark: the rest reads as NULs.
  DataSet set = one_chain_set({{2, text("a")}, {3, text("b")}, {0, text("c")}});
  // The header and blocks 1 and 2 take 3 * 256 bytes, then come the link and 98 text bytes. The
  // pass therefore meets its first NUL at position 99, and writing the whole block grows the file
  // from 868 to 1024 bytes.
  set.notes.resize(3 * 256 + 2 + 98);
  return set;
}

DataSet link_zero_with_nuls_in_header() {
  DataSet set = one_chain_set({{0, text("no mark here")}});
  // Were link 0 followed as a block number, these NULs would pass for a mark at position 1 and RIN
  // 1 would be shown as repaired instead of named as broken.
  std::fill(set.notes.begin() + 2, set.notes.begin() + 256, 0);  // the header holds NULs
  return set;
}

// Block 1 ends in two NULs and block 3 starts with one. A count of NULs carried from the first
// individual to the second would reach three there and clear "second chain"; the right mark is at
// 14. The first pointer selects the variant: 1 is a good chain, 0 no notes, 200 a block past the
// end.
DataSet two_individuals(std::uint16_t first_pointer) {
  DataSet set = dataset::blank_data_set(2, 3);
  dataset::set_notes_pointer(set, 1, first_pointer);
  dataset::set_notes_pointer(set, 2, 3);
  dataset::set_block(set, 1, 0, text("first\0\0\0strays"sv, "\0\0"sv));
  dataset::set_block(set, 3, 0, text("\0second chain\0\0\0zz"sv));
  return set;
}

// one_chain_set numbers its blocks from 1 and takes a link and a text for each, so {2, ...} as the
// first entry makes block 1 point to block 2.
const PassCase kCases[] = {
    {"TypicalRun", typical_run, {{9, 41}}, {1}, {}},
    {"SplitOnePlusTwo",
     [] {
       // One NUL ends block 1 and two open block 2, which together make the mark. Only block 2 is
       // written back, cleared from position 3, the first after the mark's own NULs.
       return one_chain_set({{2, text("one", "\0"sv)}, {0, text("\0\0strays"sv)}});
     },
     {{2, 3}},
     {1},
     {}},
    {"SplitTwoPlusOne",
     [] {
       return one_chain_set({{2, text("two", "\0\0"sv)}, {0, text("\0strays"sv)}});
     },
     {{2, 2}},
     {1},
     {}},
    {"NulThenNonNulIsNoSplit",
     [] {
       return one_chain_set({{2, text("a", "\0"sv)}, {0, text("\0bcd\0\0\0strays"sv)}});
     },
     // The mark inside block 2 at position 5; a split taken for one would clear from 2 or 3,
     // losing "bcd".
     {{2, 5}},
     {1},
     {}},
    {"NonNulEndResetsTheCarry",
     [] {
       // Block 1 ends in a NUL, but the z at the end of block 2 breaks the run. A count kept
       // across block 2 would join the two NULs opening block 3 and lose the "c" at position 3.
       return one_chain_set(
           {{2, text("a", "\0"sv)}, {3, text("b", "z")}, {0, text("\0\0c\0\0\0strays"sv)}});
     },
     {{3, 4}},
     {1},
     {}},
    {"MarkAtPosition1",
     [] {
       // The mark opens the only block, so the whole text becomes NUL.
       return one_chain_set({{0, text("\0\0\0strays"sv)}});
     },
     {{1, 1}},
     {1},
     {}},
    {"MarkAt252",
     [] {
       // The last place a whole mark fits: 252, 253 and 254. Nothing follows it, so the bytes stay
       // equal, yet the RIN must still be shown.
       return one_chain_set({{0, text("", "\0\0\0"sv)}});
     },
     {{1, 252}},
     {1},
     {}},
    {"NoNotesAndACarryNotPassedOn",
     [] { return two_individuals(1); },
     {{1, 6}, {3, 14}},
     {1, 2},
     {}},
    {"PointerZeroShowsNothing", [] { return two_individuals(0); }, {{3, 14}}, {2}, {}},
    {"PartlyPresentLastBlockWrittenWhole", partly_present_last_block, {{3, 99}}, {1}, {}, 4 * 256},
    {"LinkZeroIsBroken", link_zero_with_nuls_in_header, {}, {}, {1}},
    {"LinkBeyondTheEndIsBroken",
     [] {
       return one_chain_set({{40, text("no mark")}});
     },
     {},
     {},
     {1}},
    {"LoopIsBroken",
     [] {
       // Block 2 links back to block 1 and neither holds a mark, so the pass has to notice the
       // loop to end at all.
       return one_chain_set({{2, text("a")}, {1, text("b")}});
     },
     {},
     {},
     {1}},
    {"PointerBeyondTheEndIsBroken", [] { return two_individuals(200); }, {{3, 14}}, {2}, {1}},
};

class RepairPassRun : public ::testing::TestWithParam<PassCase> {};

// Builds the expected bytes from the case table alone, without the model. For {9, 41} the text
// starts at 9 * 256 + 2 = 2306, so bytes 2346 to 2559 become 0, the last one closing the block.
DataSet expected_after(const DataSet& before, const PassCase& c) {
  DataSet after = before;
  if (c.notes_length != 0) after.notes.resize(c.notes_length, 0);
  for (const Rewrite& rewrite : c.rewrites) {
    std::size_t start = dataset::block_offset(rewrite.block) + dataset::kTextOffset;
    for (std::size_t p = static_cast<std::size_t>(rewrite.mark_position); p <= dataset::kTextSize;
         ++p) {
      after.notes[start + p - 1] = 0;
    }
  }
  return after;
}

TEST_P(RepairPassRun, WritesTheBlocksWithTheMarkAndNothingElse) {
  const PassCase& c = GetParam();
  TempFolder folder;
  const DataSet before = c.build();
  write_set(folder, before);
  ProgramRun program;
  program.type_path(folder.typed());

  RunOutcome outcome = program.run();

  EXPECT_EQ(outcome.exit_status, 0);
  DataSet after = read_set(folder);
  EXPECT_EQ(after.individuals, before.individuals);
  EXPECT_EQ(after.notes, expected_after(before, c).notes);
  EXPECT_EQ(program.shown_rins(), c.shown);
  EXPECT_EQ(program.row(8), "                               **** ALL DONE ****");
  // Row 6 is overwritten for each RIN shown, so at the end it holds the last one; with none shown
  // the label stands alone.
  std::string rin = c.shown.empty() ? "" : "  " + std::to_string(c.shown.back());
  EXPECT_EQ(program.row(6), "                         Checking Notes for RIN#" + rin);
  if (c.broken.empty()) {
    EXPECT_EQ(program.row(10), "");
  } else {
    EXPECT_TRUE(program.row(10).starts_with("Notes left unchanged (broken chain) for RIN#"));
  }

  // The model works from the untouched input, so the program, the table and the model must agree
  // three ways; a mistake in one of them shows up as a difference.
  dataset::RepairResult model = dataset::expected_repair(before);
  EXPECT_EQ(after.notes, model.notes) << "the generator's model disagrees";
  EXPECT_EQ(c.shown, model.repaired);
  EXPECT_EQ(c.broken, model.unchanged);
}

INSTANTIATE_TEST_SUITE_P(Cases, RepairPassRun, ::testing::ValuesIn(kCases), CaseName{});

// individuals_length is in bytes, with records of 92 and the header as record 0. So 183 is one
// byte short of RIN 1, 184 just holds it, and 510 holds RINs 1 to 4 and 50 bytes of RIN 5.
struct CountCase {
  const char* name;
  std::size_t individuals_length;
  std::vector<int> shown;
  friend void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }
};

class IndividualCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(IndividualCount, VisitsTheWholeRecordsFromTheSecondOn) {
  // Five individuals, each with notes in the block of its own number.
  DataSet set = dataset::blank_data_set(5, 5);
  for (int rin = 1; rin <= 5; ++rin) {
    dataset::set_notes_pointer(set, rin, static_cast<std::uint16_t>(rin));
    // With a mark in each block, every RIN the pass visits is shown, so the shown list tells
    // exactly which records were read.
    dataset::set_block(set, rin, 0, text("\0\0\0strays"sv));
  }
  set.individuals.resize(GetParam().individuals_length);
  TempFolder folder;
  write_set(folder, set);
  ProgramRun program;
  program.type_path(folder.typed());

  EXPECT_EQ(program.run().exit_status, 0);

  EXPECT_EQ(program.shown_rins(), GetParam().shown);
  EXPECT_EQ(read_set(folder).individuals, set.individuals);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IndividualCount,
    ::testing::Values(CountCase{"Empty", 0, {}}, CountCase{"HeaderAndAPart", 183, {}},
                      CountCase{"OneIndividual", 184, {1}},
                      CountCase{"TrailingPartNotVisited", 92 * 5 + 50, {1, 2, 3, 4}}),
    CaseName{});

// A generated data set with every kind of broken chain.
dataset::Generated damaged_set(std::uint32_t seed) {
  return generated_set(seed, 120, {.link_zero = 2, .link_beyond = 2, .loops = 3});
}

TEST(GeneratedDataSet, RepairedAsTheModelSaysAndBrokenChainsNamed) {
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    dataset::Generated generated = damaged_set(seed);
    TempFolder folder;
    write_set(folder, generated.set);
    ProgramRun program;
    program.type_path(folder.typed());

    EXPECT_EQ(program.run().exit_status, 0);

    dataset::RepairResult model = dataset::expected_repair(generated.set);
    DataSet after = read_set(folder);
    EXPECT_EQ(after.notes, model.notes) << "seed " << seed;
    EXPECT_EQ(after.individuals, generated.set.individuals);
    EXPECT_EQ(program.shown_rins(), model.repaired);
    // The generator's own list of broken chains has to match the model's before the model is used
    // to judge rows 10 and 11.
    ASSERT_EQ(model.unchanged, generated.broken_rins);
    // Row 10 names the first RINs of broken chains; row 11 counts the rest.
    std::istringstream named(program.row(10).substr(kBrokenChainsLabel.size()));
    std::vector<int> rins{std::istream_iterator<int>(named), std::istream_iterator<int>()};
    // An empty list would make the comparison below pass without checking anything.
    ASSERT_FALSE(rins.empty());
    EXPECT_TRUE(std::equal(rins.begin(), rins.end(), model.unchanged.begin()));
    // If ten chains are broken and row 10 names eight, row 11 must read "... and 2 more"; with all
    // named it stays blank.
    std::size_t more = model.unchanged.size() - rins.size();
    EXPECT_EQ(program.row(11), more == 0 ? "" : "... and " + std::to_string(more) + " more");
  }
}

// A repaired block still holds its mark, now followed by NULs only, so the second run finds the
// same marks and writes the same blocks again.
TEST(SecondRun, WritesTheSameBlocksWithTheSameBytes) {
  dataset::GenerateOptions options;
  options.seed = 7;
  TempFolder folder;
  write_set(folder, dataset::generate(options).set);
  std::vector<int> rins[2];
  int writes[2];
  DataSet after[2];
  for (int run = 0; run < 2; ++run) {
    ProgramRun program;
    program.type_path(folder.typed());
    EXPECT_EQ(program.run().exit_status, 0);
    rins[run] = program.shown_rins();
    // Each run has its own ProgramRun and so its own host, which makes this the count of one run.
    writes[run] = program.host.calls(HostCall::kPwrite);
    after[run] = read_set(folder);
  }
  EXPECT_EQ(after[1].notes, after[0].notes);
  EXPECT_EQ(after[1].individuals, after[0].individuals);
  EXPECT_EQ(rins[1], rins[0]);
  EXPECT_EQ(writes[1], writes[0]);
  // One write for each RIN shown: only the block with the mark goes back, not its whole chain.
  EXPECT_EQ(static_cast<std::size_t>(writes[0]), rins[0].size());
}

}  // namespace
}  // namespace vornel::testing
