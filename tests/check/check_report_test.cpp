// The wording of each kind of finding, the summary, and the exit status of a check.
#include "repair/check_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/repair/case_name.h"

namespace vornel {
namespace {

// Checks the sentences a check writes for its findings, the summary behind them and the exit
// status. One table hands single findings to finding_line and compares the whole sentence; the
// CheckReport tests fill a report through its add, count, set and stop calls and then read it back
// with lines or exit_status. Findings are written as brace lists without field names, so these
// rows depend on the order of the fields in ChangedBlock, BrokenChain and OutOfRange.
struct LineCase {
  const char* name;
  // GoogleTest finds this friend by argument-dependent lookup, so a failure shows the case name
  // rather than a dump of the object's bytes.
  friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }
  // Takes a ChangedBlock, a BrokenChain or an OutOfRange; the kind put in decides which wording is
  // expected.
  Finding finding;
  std::string line;
};

class FindingLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(FindingLine, SaysWhatIsFoundWhere) {
  EXPECT_EQ(finding_line(GetParam().finding), GetParam().line);
}

// A ChangedBlock lists the RIN, the block, the stray bytes, the missing bytes and the stray text;
// with an empty text nothing is quoted. Counts of 1 take the singular "byte". A BrokenChain ends
// with the block that was linked to and the block that held the link, where 0 stands for the notes
// pointer itself. Out-of-range values are held as signed 16-bit numbers but shown unsigned: -25536
// + 65536 gives 40000, and -1 gives 65535.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindingLine,
    ::testing::Values(
        LineCase{"StrayBytes", ChangedBlock{12, 40, 17, 0, "old text of May"},
                 "RIN 12: stray bytes: block 40 holds 17 stray bytes behind the mark: \"old "
                 "text of May\""},
        LineCase{"OneStrayByte", ChangedBlock{3, 5, 1, 0, "x"},
                 "RIN 3: stray bytes: block 5 holds 1 stray byte behind the mark: \"x\""},
        LineCase{"StrayTextCutAfterSixtyCharacters",
                 ChangedBlock{4, 6, 70, 0, std::string(60, 'a') + "bbbbbbbbbb"},
                 "RIN 4: stray bytes: block 6 holds 70 stray bytes behind the mark: \"" +
                     std::string(60, 'a') + "\"..."},
        LineCase{"ShortBlock", ChangedBlock{1, 3, 0, 156, {}},
                 "RIN 1: short block: block 3 lacks its last 156 bytes at the end of NOTES2.DAT, "
                 "which a repair adds as NULs"},
        LineCase{"ShortBlockWithStrays", ChangedBlock{1, 3, 2, 1, {}},
                 "RIN 1: short block: block 3 lacks its last 1 byte at the end of NOTES2.DAT, "
                 "which a repair adds as NULs; it holds 2 stray bytes behind the mark"},
        LineCase{"LinkZero", BrokenChain{40, ChainBreak::kLinkZero, 0, 9},
                 "RIN 40: broken chain (link 0): block 9 links to block 0"},
        LineCase{"LinkBeyondTheEnd", BrokenChain{41, ChainBreak::kBeyondEnd, 900, 3},
                 "RIN 41: broken chain (beyond the end): block 3 links to block 900, past the "
                 "end of NOTES2.DAT"},
        LineCase{"PointerBeyondTheEnd", BrokenChain{42, ChainBreak::kBeyondEnd, 900, 0},
                 "RIN 42: broken chain (beyond the end): the notes pointer names block 900, past "
                 "the end of NOTES2.DAT"},
        LineCase{"Loop", BrokenChain{43, ChainBreak::kLoop, 7, 12},
                 "RIN 43: broken chain (loop): block 12 links back to block 7"},
        LineCase{"PointerOutOfRange", OutOfRange{90, -25536, 0},
                 "RIN 90: pointer out of range: the notes pointer holds 40000"},
        LineCase{"LinkOutOfRange", OutOfRange{91, -1, 5},
                 "RIN 91: pointer out of range: block 5 links to 65535"}),
    testing::CaseName{});

// The bytes a repair clears, as the check quotes them: from the first stray byte behind the
// mark to the last, NULs between them kept.
TEST(StrayText, RunsFromTheFirstToTheLastStrayByteBehindTheMark) {
  using namespace std::string_literals;
  // The mark counts from 1: in the first row 'a' is byte 1 and the first NUL is byte 2. NULs in
  // front of the first stray byte and after the last one are left out, so a block with nothing but
  // NULs behind the mark gives an empty text. A mark of 0 also gives an empty text, although the
  // block holds "text".
  const struct {
    // Texts with a NUL inside need the s suffix: a plain literal would end at the first NUL when
    // it becomes a std::string, and the case would no longer test what it shows.
    std::string text;
    int mark;
    std::string stray;
  } cases[] = {
      {"a\0\0\0stray"s, 2, "stray"},
      {"a\0\0\0st\0ray\0\0"s, 2, "st\0ray"s},
      {"note\0\0\0"s, 5, ""},
      {"\0\0\0\0\0x"s, 1, "x"},
      {"text"s, 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(stray_text_of(c.text, c.mark), c.stray) << c.text;
}

// Two chains that end in the same block: the repair writes it twice and changes it once.
TEST(CheckReport, CountsASharedBlockOnceAndNamesTheRinsThatShareIt) {
  CheckReport report;
  // RIN 3 reaches block 5 first and has 12 stray bytes there; RIN 7 and RIN 9 come to the same
  // block afterwards.
  report.add_rewrite({3, 5, 12, 0, {}});
  report.add_rewrite({7, 5, 0, 0, {}});  // the first write left nothing behind this chain's mark
  report.add_rewrite({9, 5, 2, 0, {}});  // this chain's mark lies earlier in the block
  report.add_rewrite({10, 6, 4, 0, {}});
  const std::vector<Text> lines = report.lines();
  // Stops the test here if lines are missing, because the indexing below would otherwise read past
  // the end of the vector.
  ASSERT_GE(lines.size(), 3u);
  // RIN 7 gets no line of its own, as its rewrite changes nothing, but it is still named among
  // those that share the block.
  EXPECT_EQ(lines[0],
            "RIN 3: stray bytes: block 5 holds 12 stray bytes behind the mark; RIN 7 and RIN 9 "
            "share this block");
  EXPECT_EQ(lines[1],
            "RIN 9: stray bytes: block 5 holds 2 stray bytes behind the mark; RIN 3 and RIN 7 "
            "share this block");
  EXPECT_EQ(lines[2], "RIN 10: stray bytes: block 6 holds 4 stray bytes behind the mark");
  // Each of the four add_rewrite calls counts as a rewrite, whereas changes are counted by block:
  // blocks 5, 5 and 6 have stray bytes, which makes two.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Blocks a repair would rewrite: 4"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Blocks it would change: 2"), lines.end());
}

TEST(CheckReport, ListsChangedBlocksAndBrokenChainsThenTheSummary) {
  CheckReport report;
  report.set_individuals(4);
  // The three individuals with notes are accounted for below: RIN 1 and RIN 3 are rewritten and
  // the chain of RIN 2 is skipped.
  for (int i = 0; i < 3; ++i) report.count_with_notes();
  report.add_rewrite({1, 7, 0, 0, {}});  // rewritten as it is: no line
  // A block that links to itself is the shortest loop, so both block numbers are 4.
  report.add_broken_chain({2, ChainBreak::kLoop, 4, 4});
  report.add_rewrite({3, 9, 5, 0, {}});

  // Comparing the whole vector fixes the order of the lines as well as their wording, and proves
  // that the unchanged rewrite of RIN 1 leaves no line.
  EXPECT_EQ(report.lines(), (std::vector<Text>{
                                "RIN 2: broken chain (loop): block 4 links back to block 4",
                                "RIN 3: stray bytes: block 9 holds 5 stray bytes behind the mark",
                                "Individuals: 4",
                                "With notes: 3",
                                "Blocks a repair would rewrite: 2",
                                "Blocks it would change: 1",
                                "Chains it would skip: 1",
                            }));
}

TEST(CheckReport, SaysPlainlyWhereARepairWouldStop) {
  CheckReport report;
  report.set_individuals(120);
  report.count_with_notes();
  // The same values as the PointerOutOfRange row above: RIN 90, the pointer 40000 as a signed
  // number, and 0 because no block led there.
  report.stop_at({90, -25536, 0});

  std::vector<Text> lines = report.lines();
  // The finding, the sentence about the stop and the five summary lines make seven.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "RIN 90: pointer out of range: the notes pointer holds 40000");
  EXPECT_EQ(lines[1],
            "A repair stops at RIN 90 with an error report (No RESUME): it repairs no later "
            "individual, and the check goes no further either.");
  // The RIN where the repair stops counts as checked, so the range ends at 90 although there are
  // 120 individuals.
  EXPECT_EQ(lines[2], "Individuals: 120 (checked: RIN 1 to 90)");
}

// What goes into a report and the exit status expected from it; the two flags add one broken chain
// or one stop to the listed rewrites.
struct StatusCase {
  const char* name;
  friend void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }
  std::vector<ChangedBlock> rewrites;
  bool broken_chain;
  bool stop;
  int status;
};

class CheckStatus : public ::testing::TestWithParam<StatusCase> {};

TEST_P(CheckStatus, IsOneOnlyWhenARepairWouldChangeOrStop) {
  const StatusCase& c = GetParam();
  CheckReport report;
  for (const ChangedBlock& rewrite : c.rewrites) report.add_rewrite(rewrite);
  if (c.broken_chain) report.add_broken_chain({1, ChainBreak::kLinkZero, 0, 1});
  if (c.stop) report.stop_at({2, -1, 0});
  EXPECT_EQ(report.exit_status(), c.status);
}

// Status 1 needs a block that would change, through 3 stray or 9 missing bytes here, or a stop. A
// broken chain alone gives 0 because a repair skips it and leaves the files as they are, and so
// does a block written back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckStatus,
    ::testing::Values(StatusCase{"NothingToCheck", {}, false, false, 0},
                      StatusCase{"RewrittenUnchanged", {{1, 1, 0, 0, {}}}, false, false, 0},
                      StatusCase{"BrokenChainIsSkipped", {}, true, false, 0},
                      StatusCase{"StrayBytes", {{1, 1, 3, 0, {}}}, false, false, 1},
                      StatusCase{"ShortBlock", {{1, 1, 0, 9, {}}}, false, false, 1},
                      StatusCase{"RepairWouldStop", {}, false, true, 1}),
    testing::CaseName{});

}  // namespace
}  // namespace vornel
