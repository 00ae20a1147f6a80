// The walk of one notes chain over blocks held in memory: where it ends, and for a chain that
// does not reach its end, which block it did not read and which block led there.
#include "repair/notes_chain.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/repair/case_name.h"

namespace vornel {
namespace {

// A notes block held in memory: its link to the next block of the chain and its text bytes.
struct NotesBlock {
  std::int16_t link = 0;
  Text text;
};

// Blocks by number; a negative number is refused as the record files refuse it.
class MemoryBlocks : public NotesBlockReader {
 public:
  explicit MemoryBlocks(std::map<std::int16_t, NotesBlock> blocks) : blocks_(std::move(blocks)) {}
  std::optional<NotesBlockView> read(std::int16_t block) override {
    if (block < 0) return std::nullopt;
    auto found = blocks_.find(block);
    if (found == blocks_.end()) return NotesBlockView{0, zeros_};
    return NotesBlockView{found->second.link, found->second.text};
  }

 private:
  std::map<std::int16_t, NotesBlock> blocks_;
  const Text zeros_ = Text(254, '\0');
};

// A 254-byte text: the head, 'x' up to the tail, then the tail.
Text text(std::string_view head, std::string_view tail = {}) {
  Text bytes{head};
  bytes.resize(254 - tail.size(), 'x');
  return bytes + Text{tail};
}

using namespace std::string_view_literals;

struct WalkCase {
  const char* name;
  friend void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }
  std::map<std::int16_t, NotesBlock> blocks;
  ChainEnd end;
  std::int16_t block;
  std::int16_t previous;
  ChainBreak why = ChainBreak::kNone;
  int mark_position = 0;
};

class NotesChainWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(NotesChainWalk, EndsWhereTheChainDoes) {
  const WalkCase& c = GetParam();
  ChainGuard walk(8 * 256);  // blocks 1 to 7
  MemoryBlocks reader(c.blocks);
  ChainOutcome outcome = walk_notes_chain(walk, 1, reader);
  EXPECT_EQ(outcome.end, c.end);
  EXPECT_EQ(outcome.block, c.block);
  EXPECT_EQ(outcome.previous, c.previous);
  EXPECT_EQ(outcome.why, c.why);
  EXPECT_EQ(outcome.mark_position, c.mark_position);
  if (c.end == ChainEnd::kMark) {
    EXPECT_EQ(outcome.text, c.blocks.at(c.block).text);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotesChainWalk,
    ::testing::Values(
        WalkCase{"MarkInTheFirstBlock",
                 {{1, {0, text("a\0\0\0"sv)}}},
                 ChainEnd::kMark,
                 1,
                 0,
                 ChainBreak::kNone,
                 2},
        WalkCase{"SplitMarkInTheThirdBlock",
                 {{1, {4, text("a")}}, {4, {2, text("b", "\0"sv)}}, {2, {0, text("\0\0c"sv)}}},
                 ChainEnd::kMark,
                 2,
                 4,
                 ChainBreak::kNone,
                 3},
        WalkCase{"LinkZero",
                 {{1, {3, text("a")}}, {3, {0, text("b")}}},
                 ChainEnd::kBroken,
                 0,
                 3,
                 ChainBreak::kLinkZero},
        WalkCase{"LinkBeyondTheEnd",
                 {{1, {8, text("a")}}},
                 ChainEnd::kBroken,
                 8,
                 1,
                 ChainBreak::kBeyondEnd},
        WalkCase{"LoopBack",
                 {{1, {2, text("a")}}, {2, {1, text("b")}}},
                 ChainEnd::kBroken,
                 1,
                 2,
                 ChainBreak::kLoop},
        WalkCase{"LinkOutOfRange", {{1, {-100, text("a")}}}, ChainEnd::kOutOfRange, -100, 1}),
    testing::CaseName{});

TEST(NotesChainWalk, ThePointerItselfCanBeBeyondTheEnd) {
  ChainGuard walk(2 * 256);
  MemoryBlocks reader({});
  ChainOutcome outcome = walk_notes_chain(walk, 5, reader);
  EXPECT_EQ(outcome.end, ChainEnd::kBroken);
  EXPECT_EQ(outcome.why, ChainBreak::kBeyondEnd);
  EXPECT_EQ(outcome.previous, 0);
}

}  // namespace
}  // namespace vornel
