// The model of the repair against small hand-made chains: marks whole and split, the cases
// that look like split marks and are not, broken chains, bad pointers and the individual count.
#include "tools/dataset/expected_repair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace vornel::dataset {
namespace {

using NulRuns = std::vector<std::pair<int, int>>;  // text positions from 1, both ends included

// The link is the raw 16-bit value stored in front of the text: 0 leads to no next block, and
// 0xFFFF is used below as a value that stops the run.
struct BlockSpec {
  int block;
  int link;
  NulRuns nuls;  // every other text byte is 'x'
};

// A RIN stands in repaired when its mark is found and in unchanged when its chain breaks off
// before one. A RIN in neither list has pointer 0 or lies at or after fatal_rin, which is 0 when
// the run is not stopped.
struct ModelCase {
  const char* name;
  std::vector<int> pointers;  // stored notes pointer of RIN 1, 2, ...
  std::vector<BlockSpec> blocks;
  std::vector<std::pair<int, int>> cleared;  // block, first text position set to NUL
  std::vector<int> repaired;
  std::vector<int> unchanged;
  int fatal_rin;
};

struct CountCase {
  std::size_t length;  // of INDIV2.DAT
  int last_rin;        // the last individual visited
};

void PrintTo(const ModelCase& c, std::ostream* out) {
  *out << c.name;
}
void PrintTo(const CountCase& c, std::ostream* out) {
  *out << c.length << " bytes";
}

// Position p is byte p - 1 and the fill stops short of its end iterator, so the run {41, 43} sets
// bytes 40 to 42. Runs must stay within 1 to 254.
Bytes text_with(const NulRuns& runs) {
  Bytes text(kTextSize, 'x');
  for (const auto& [first, last] : runs) {
    std::fill(text.begin() + first - 1, text.begin() + last, 0);
  }
  return text;
}

DataSet build(const ModelCase& c) {
  // The listed blocks alone set the size of the notes file, with one block as the least; pointers
  // and links do not enlarge it. That is how link 40 or pointer 3 in a file of two blocks comes to
  // point past the end.
  int highest = 1;
  for (const BlockSpec& b : c.blocks) highest = std::max(highest, b.block);
  DataSet set = blank_data_set(static_cast<int>(c.pointers.size()), highest);
  for (std::size_t i = 0; i < c.pointers.size(); ++i) {
    set_notes_pointer(set, static_cast<int>(i + 1), static_cast<std::uint16_t>(c.pointers[i]));
  }
  for (const BlockSpec& b : c.blocks) {
    set_block(set, b.block, static_cast<std::uint16_t>(b.link), text_with(b.nuls));
  }
  return set;
}

class ModelTest : public testing::TestWithParam<ModelCase> {};

TEST_P(ModelTest, WritesExactlyTheBlocksThatEndTheNotes) {
  const ModelCase& c = GetParam();
  const DataSet set = build(c);
  // Starting from the untouched notes makes the comparison cover blocks that must not be written,
  // such as block 2 in BadPointerEndsTheRun: its mark is not looked for, because RIN 3 comes after
  // the stop.
  Bytes expected = set.notes;
  for (const auto& [block, from] : c.cleared) {
    const std::size_t start =
        block_offset(block) + kTextOffset + static_cast<std::size_t>(from - 1);
    std::fill(expected.begin() + static_cast<std::ptrdiff_t>(start),
              expected.begin() + static_cast<std::ptrdiff_t>(block_offset(block + 1)), 0);
  }
  const RepairResult result = expected_repair(set);
  EXPECT_EQ(result.notes, expected);
  EXPECT_EQ(result.repaired, c.repaired);
  EXPECT_EQ(result.unchanged, c.unchanged);
  EXPECT_EQ(result.fatal_rin, c.fatal_rin);
}

// NULs that end one block are carried into the next: 1 + 2 or 2 + 1 make a mark, 1 + 1 does not.
// In CarryDoesNotPassToTheNextIndividual block 1 ends in NULs and the block of RIN 2 begins with
// one; a carry kept between the two chains would clear block 2 from 1 instead of 30. Names become
// test names, so they must be unique and hold only letters, digits or underscores. Add rows at the
// end, since a test below picks row 8 by index.
const ModelCase kModelCases[] = {
    {"MarkInSecondBlock", {7}, {{7, 9, {}}, {9, 0, {{41, 43}}}}, {{9, 41}}, {1}, {}, 0},
    {"MarkAtOne", {1}, {{1, 0, {{1, 3}}}}, {{1, 1}}, {1}, {}, 0},
    {"MarkAt252LeavesTheBlockAsItWas", {1}, {{1, 0, {{252, 254}}}}, {{1, 252}}, {1}, {}, 0},
    {"TwoNulsAtTheEndAreNoMark",
     {1},
     {{1, 2, {{253, 254}}}, {2, 0, {{10, 12}}}},
     {{2, 10}},
     {1},
     {},
     0},
    {"SplitOnePlusTwo", {1}, {{1, 2, {{254, 254}}}, {2, 0, {{1, 2}}}}, {{2, 1}}, {1}, {}, 0},
    {"SplitTwoPlusOne", {1}, {{1, 2, {{253, 254}}}, {2, 0, {{1, 1}}}}, {{2, 1}}, {1}, {}, 0},
    {"OneNulEitherSideIsNoSplit",
     {1},
     {{1, 2, {{254, 254}}}, {2, 0, {{1, 1}, {100, 102}}}},
     {{2, 100}},
     {1},
     {},
     0},
    {"TextAtTheEndOfABlockResetsTheCarry",
     {1},
     {{1, 2, {{254, 254}}}, {2, 3, {}}, {3, 0, {{1, 2}, {50, 52}}}},
     {{3, 50}},
     {1},
     {},
     0},
    {"CarryDoesNotPassToTheNextIndividual",
     {1, 2},
     {{1, 0, {{200, 202}, {253, 254}}}, {2, 0, {{1, 1}, {30, 32}}}},
     {{1, 200}, {2, 30}},
     {1, 2},
     {},
     0},
    {"NoNotesNoWalk", {0, 1}, {{1, 0, {{5, 7}}}}, {{1, 5}}, {2}, {}, 0},
    {"LinkZeroBreaksTheChain", {1, 2}, {{1, 0, {}}, {2, 0, {{3, 5}}}}, {{2, 3}}, {2}, {1}, 0},
    {"LinkPastTheEndBreaksTheChain",
     {1, 2},
     {{1, 40, {}}, {2, 0, {{3, 5}}}},
     {{2, 3}},
     {2},
     {1},
     0},
    {"PointerPastTheEndBreaksTheChain", {3, 2}, {{2, 0, {{3, 5}}}}, {{2, 3}}, {2}, {1}, 0},
    {"LoopBreaksTheChain",
     {1, 3},
     {{1, 2, {}}, {2, 1, {}}, {3, 0, {{9, 11}}}},
     {{3, 9}},
     {2},
     {1},
     0},
    {"BadPointerEndsTheRun",
     {1, 0x8000, 2},
     {{1, 0, {{4, 6}}}, {2, 0, {{4, 6}}}},
     {{1, 4}},
     {1},
     {},
     2},
    {"BadLinkEndsTheRun", {1}, {{1, 0xFFFF, {}}}, {}, {}, {}, 1},
};

INSTANTIATE_TEST_SUITE_P(Chains, ModelTest, testing::ValuesIn(kModelCases),
                         [](const auto& test) { return std::string(test.param.name); });

// Cut to 100 bytes, block 2 keeps 2 link bytes and 98 text bytes. The absent positions 99 to 254
// count as NUL, so the mark is found at 99 and the result grows to a full block.
TEST(ModelEdges, PartialLastRecordReadsAsZeroAndIsWrittenWhole) {
  DataSet set = blank_data_set(1, 2);
  set_notes_pointer(set, 1, 2);
  set_block(set, 2, 0x0101, text_with({}));
  set.notes.resize(block_offset(2) + 100);  // text positions 1 to 98 are present
  const RepairResult result = expected_repair(set);
  ASSERT_EQ(result.notes.size(), block_offset(3));
  EXPECT_EQ(result.notes[block_offset(2)], 1);
  EXPECT_EQ(result.notes[block_offset(2) + 1], 1);
  const Bytes text = block_text({set.individuals, result.notes}, 2);
  EXPECT_EQ(text, text_with({{99, 254}}));
  EXPECT_EQ(result.repaired, std::vector<int>{1});
}

TEST(ModelEdges, SecondRunWritesTheSameBytes) {
  // Row 8 is the carry case between two individuals. After the first run block 1 is NUL from 200
  // to 254, so the second run meets the same trap again.
  const ModelCase& c = kModelCases[8];
  const RepairResult first = expected_repair(build(c));
  const DataSet repaired{build(c).individuals, first.notes};
  const RepairResult second = expected_repair(repaired);
  EXPECT_EQ(second.notes, first.notes);
  EXPECT_EQ(second.repaired, first.repaired);
}

class IndividualCountTest : public testing::TestWithParam<CountCase> {};

// The last three individuals point at block 1, so the last RIN repaired is the last visited.
TEST_P(IndividualCountTest, VisitsTheWholeRecordsOnly) {
  const CountCase& c = GetParam();
  // A header record comes first, so a length of 184 holds RIN 1 alone. It gives individuals = 3
  // here, RINs 1 to 3 get pointers, and the resize below cuts off RINs 2 and 3.
  const int individuals = static_cast<int>(c.length / kIndividualSize) + 1;
  DataSet set = blank_data_set(individuals, 1);
  for (int rin = std::max(1, individuals - 2); rin <= individuals; ++rin) {
    set_notes_pointer(set, rin, 1);
  }
  set.individuals.resize(c.length);
  const RepairResult result = expected_repair(set);
  const int visited = result.repaired.empty() ? 0 : result.repaired.back();
  EXPECT_EQ(visited, c.last_rin);
}

// From 2 to the power 18 records on, the count kept in single precision rounds a trailing
// part of 91 bytes up to a whole record; its pointer's low byte is there, its high byte reads 0.
INSTANTIATE_TEST_SUITE_P(Lengths, IndividualCountTest,
                         testing::Values(CountCase{0, 0}, CountCase{183, 0}, CountCase{184, 1},
                                         CountCase{92 * 5 + 50, 4},
                                         CountCase{92 * 262144 + 90, 262143},
                                         CountCase{92 * 262144 + 91, 262144}),
                         [](const testing::TestParamInfo<CountCase>& case_info) {
                           return "length_" + std::to_string(case_info.param.length);
                         });

}  // namespace
}  // namespace vornel::dataset
