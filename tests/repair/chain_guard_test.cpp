// Which blocks a chain walk may read, and the lines that name the broken chains.
#include <gtest/gtest.h>

#include <vector>

#include "repair/notes_chain.h"
#include "repair/run_summary.h"
#include "tests/repair/case_name.h"

namespace vornel {
namespace {

// Replays a walk over a notes chain against a guard told the file's length, then checks how the
// guard sums up the broken chains on screen. In the walk cases each block but the last must be
// admitted, and the verdict on the last is compared with the case. An admitted block counts as
// visited, so order matters, and start() has to come before a walk. The line cases feed record
// numbers to BrokenChains and compare the finished lines.
struct WalkCase {
  const char* name;
  friend void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }
  std::int32_t notes_length;
  std::vector<std::int16_t> blocks;  // in walk order; the last one is the one judged
  bool last_may_be_read;
};

// Whether the walk may read the block (which it then counts as visited).
bool may_read(ChainGuard& walk, std::int16_t block) {
  return walk.admit(block) == ChainBreak::kNone;
}

class ChainGuardCase : public ::testing::TestWithParam<WalkCase> {};

TEST_P(ChainGuardCase, JudgesTheLastBlock) {
  const WalkCase& c = GetParam();
  ChainGuard walk(c.notes_length);
  walk.start();
  // Writing the bound as i + 1 keeps the unsigned arithmetic from wrapping, as size() - 1 would on
  // an empty list. A refusal here ends the case, because the last verdict would mean nothing
  // without the earlier visits.
  for (std::size_t i = 0; i + 1 < c.blocks.size(); ++i) ASSERT_TRUE(may_read(walk, c.blocks[i]));
  EXPECT_EQ(may_read(walk, c.blocks.back()), c.last_may_be_read);
}

// Blocks are 256 bytes counted from 0, and one may be read if its first byte lies inside the file:
// block 4 starts at 1024, so a length of 1025 admits it and 1024 does not. Block 0 is refused as a
// link, while -1 is admitted so that the read itself raises the error.
INSTANTIATE_TEST_SUITE_P(Cases, ChainGuardCase,
                         ::testing::Values(WalkCase{"LinkToHeaderRecord", 2048, {3, 0}, false},
                                           WalkCase{"WhollyPresentBlock", 2048, {7}, true},
                                           WalkCase{"PartlyPresentLastBlock", 1025, {4}, true},
                                           WalkCase{"BlockStartingAtTheEnd", 1024, {4}, false},
                                           WalkCase{"FarBeyondTheEnd", 1024, {32767}, false},
                                           WalkCase{"BackToTheFirstBlock", 4096, {2, 5, 2}, false},
                                           WalkCase{"ComesBackToItself", 4096, {5, 5}, false},
                                           WalkCase{"NegativeIsLeftToTheRead", 4096, {2, -1}, true},
                                           WalkCase{"HighestBlock", 32768 * 256, {32767}, true}),
                         testing::CaseName{});

TEST(ChainGuard, StartingTheNextWalkForgetsTheVisitedBlocks) {
  ChainGuard walk(4096);
  walk.start();
  ASSERT_TRUE(may_read(walk, 3));
  ASSERT_TRUE(may_read(walk, 9));
  walk.start();
  EXPECT_TRUE(may_read(walk, 9));
  EXPECT_TRUE(may_read(walk, 3));
  // Block 9 was admitted again after the restart, so this refusal shows that the new walk keeps
  // its own record of visits.
  EXPECT_FALSE(may_read(walk, 9));
}

struct LinesCase {
  const char* name;
  friend void PrintTo(const LinesCase& c, std::ostream* os) { *os << c.name; }
  std::vector<std::int32_t> rins;
  std::vector<Text> lines;
};

class BrokenChainLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(BrokenChainLines, NameTheRins) {
  BrokenChains broken;
  for (std::int32_t rin : GetParam().rins) broken.add(rin);
  std::vector<Text> lines = broken.screen_lines();
  EXPECT_EQ(lines, GetParam().lines);
  for (const Text& line : lines) EXPECT_LE(line.size(), 80u);
}

// Gives 133 six-digit numbers. The heading takes 45 columns and five numbers with their blanks 34,
// making 79; a sixth would pass 80, so the other 128 are just counted.
std::vector<std::int32_t> many_rins() {
  std::vector<std::int32_t> rins;
  for (std::int32_t rin = 100001; rin <= 100133; ++rin) rins.push_back(rin);
  return rins;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenChainLines,
    ::testing::Values(
        LinesCase{"None", {}, {}},
        LinesCase{"AFew", {12, 40, 77}, {"Notes left unchanged (broken chain) for RIN# 12 40 77"}},
        LinesCase{"ManyLong",
                  many_rins(),
                  {"Notes left unchanged (broken chain) for RIN# 100001 100002 100003 100004 "
                   "100005",
                   "... and 128 more"}}),
    testing::CaseName{});

}  // namespace
}  // namespace vornel
