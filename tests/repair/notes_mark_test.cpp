// The end-of-notes mark, the carry from one block to the next, split marks and the repaired
// text, on hand-made 254-byte texts.
#include "repair/notes_mark.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/repair/case_name.h"

namespace vornel {
namespace {

// A 254-byte text of 'x' with NULs at the given 1-based positions.
Text text_with_nuls(const std::vector<int>& positions) {
  // Positions must lie in 1 to 254, as they are used unchecked as indexes after subtracting one.
  Text text(kNotesTextLength, 'x');
  for (int position : positions) text[static_cast<std::size_t>(position - 1)] = '\0';
  return text;
}

struct MarkCase {
  const char* name;
  friend void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }
  std::vector<int> nuls;
  // How many NULs, 0 to 2, the previous block's text ended with.
  int carry_in;
  // The mark's one-based position, or 0 if there is none, then the carry to hand to the next
  // block.
  BlockFinding expected;
};

class ExamineBlock : public ::testing::TestWithParam<MarkCase> {};

TEST_P(ExamineBlock, FindsTheMarkOrTheCarry) {
  const MarkCase& c = GetParam();
  EXPECT_EQ(examine_block(text_with_nuls(c.nuls), c.carry_in), c.expected);
}

// A mark is three NULs in a row, and 252 is the last position where one fits whole. For a mark
// split over two blocks, the position is the first byte after its last NUL: carry 2 and a NUL at 1
// give 2, carry 1 and NULs at 1 and 2 give 3. A split is looked for before the block's own text,
// and a mark found leaves no carry. A trailing run carries only if it reaches byte 254.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExamineBlock,
    ::testing::Values(
        MarkCase{"NoNulAtAll", {}, 0, {0, 0}}, MarkCase{"MarkAtPosition1", {1, 2, 3}, 0, {1, 0}},
        MarkCase{"MarkInTheMiddle", {41, 42, 43, 100, 101, 102}, 0, {41, 0}},
        MarkCase{"TwoNulsAreNoMark", {41, 42, 44}, 0, {0, 0}},
        MarkCase{"MarkAt252", {252, 253, 254}, 0, {252, 0}},
        MarkCase{"OneTrailingNulCarriesOne", {254}, 0, {0, 1}},
        MarkCase{"TwoTrailingNulsCarryTwo", {253, 254}, 0, {0, 2}},
        MarkCase{"NulBeforeLastByteOnlyCarriesNothing", {253}, 0, {0, 0}},
        MarkCase{"SplitTwoPlusOne", {1}, 2, {2, 0}}, MarkCase{"SplitOnePlusTwo", {1, 2}, 1, {3, 0}},
        MarkCase{"OnePlusOneIsNoSplit", {1}, 1, {0, 0}},
        MarkCase{"OneNulAndNonNulIsNoSplit", {1, 3}, 1, {0, 0}},
        MarkCase{"NoCarryNoSplit", {1, 2}, 0, {0, 0}},
        MarkCase{"SplitWinsOverLaterMark", {1, 2, 50, 51, 52}, 1, {3, 0}},
        MarkCase{"SplitWinsOverMarkAt1", {1, 2, 3}, 2, {2, 0}},
        MarkCase{"MarkInsideWinsOverTrailingNuls", {10, 11, 12, 253, 254}, 0, {10, 0}},
        MarkCase{"CarryTwoWithoutNulSearchesOwnText", {5, 6, 7}, 2, {5, 0}}),
    testing::CaseName{});

TEST(RepairedText, KeepsBytesBeforeTheMarkAndClearsTheRest) {
  Text text = text_with_nuls({41, 42, 43});
  // Index 200 is position 201, well past the mark, so the clearing has to reach beyond the three
  // NULs.
  text[200] = 'z';
  Text repaired = repaired_text(text, 41);
  ASSERT_EQ(repaired.size(), std::size_t{kNotesTextLength});
  // With the mark at 41, positions 1 to 40 are kept and 41 to 254 become NUL; the length stays
  // 254, so the block's layout does not shift.
  EXPECT_EQ(repaired.substr(0, 40), text.substr(0, 40));
  EXPECT_EQ(repaired.substr(40), Text(kNotesTextLength - 40, '\0'));
}

TEST(RepairedText, MarkAtPosition1ClearsEverything) {
  EXPECT_EQ(repaired_text(text_with_nuls({1, 2, 3}), 1), Text(kNotesTextLength, '\0'));
}

// The mark itself fills positions 252 to 254, so clearing from it finds nothing to change.
TEST(RepairedText, MarkAt252LeavesTheTextAsItWas) {
  Text text = text_with_nuls({252, 253, 254});
  EXPECT_EQ(repaired_text(text, 252), text);
}

// The repair made in place clears what the repaired text clears, and tells whether it changed
// a byte: a text already NUL from the mark on is written back as it was.
struct ClearCase {
  const char* name;
  friend void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.name; }
  std::vector<int> nuls;
  int stray_position;  // a non-NUL byte after the mark, or 0
  int mark_position;
  bool changes;
};

class ClearFromMark : public ::testing::TestWithParam<ClearCase> {};

TEST_P(ClearFromMark, ClearsAsTheRepairedTextAndTellsAChange) {
  const ClearCase& c = GetParam();
  Text text = text_with_nuls(c.nuls);
  if (c.stray_position > 0) text[static_cast<std::size_t>(c.stray_position - 1)] = 'z';
  // The repair works on a copy, so that the untouched text can still go through repaired_text for
  // comparison.
  Text in_place = text;
  EXPECT_EQ(clear_from_mark(in_place, c.mark_position), c.changes);
  EXPECT_EQ(in_place, repaired_text(text, c.mark_position));
}

// Both ends are included: nuls_from(41) lists 41 to 254, the 214 positions of a text already
// cleared from its mark.
std::vector<int> nuls_from(int first) {
  std::vector<int> nuls;
  for (int position = first; position <= kNotesTextLength; ++position) nuls.push_back(position);
  return nuls;
}

// The result tells whether a byte differed, not whether a mark was there. NULs from 41 to the end
// give false, while a single stray byte at 201 gives true. In the split case the NUL at position 1
// belongs to the mark and stays; clearing starts at 2, where the text still holds 'x'.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClearFromMark,
    ::testing::Values(ClearCase{"StrayTextAfterTheMark", {41, 42, 43}, 201, 41, true},
                      ClearCase{"MarkAtPosition1", {1, 2, 3}, 0, 1, true},
                      ClearCase{"NulsToTheEndAlready", nuls_from(41), 0, 41, false},
                      ClearCase{"MarkAt252", {252, 253, 254}, 0, 252, false},
                      ClearCase{"SplitMarkAtPosition2", {1}, 0, 2, true}),
    testing::CaseName{});

}  // namespace
}  // namespace vornel
