// Tests of define field views, set field and text variables that are views of a record buffer.
#include <gtest/gtest.h>

#include <vector>

#include "tests/files/case_names.h"
#include "tests/files/files_fixture.h"
#include "tests/support/case_words.h"

namespace vornel::testing_files {
namespace {

// D:\NOTES2.DAT (512 pattern bytes) is random file 1 with 256-byte records, D:\INDIV2.DAT
// (184 pattern bytes) random file 2 with 92-byte records; record 1 of each has been read.
class FieldViewsTest : public FilesTest {
 protected:
  void SetUp() override {
    // Both files begin with the same pattern, so one pattern text can serve as the expected first
    // record of either. INPUT.DAT stays closed here; only the test of a wrong file mode opens it.
    folder_.write("NOTES2.DAT", pattern_bytes(512));
    folder_.write("INDIV2.DAT", pattern_bytes(184));
    folder_.write("INPUT.DAT", "input");
    files_.open_file("R", 1, "D:\\NOTES2.DAT", 256);
    files_.open_file("R", 2, "D:\\INDIV2.DAT", 92);
    files_.read_record(1, 1);
    files_.read_record(2, 1);
  }
  // Being members of the derived fixture, these variables are destroyed before files_, whose
  // buffers they may view.
  TextVar a_, b_, c_, d_;
};

struct LayoutCase {
  std::int16_t number;
  // Exactly three widths, which must add up to the record length of the file: 1 + 1 + 254 = 256
  // for file 1 and 90 + 1 + 1 = 92 for file 2. Otherwise one more byte would not overflow.
  std::vector<std::int16_t> widths;
};

// The case as its test name spells it.
std::string case_text(const LayoutCase& c) {
  return "file" + std::to_string(c.number);
}

void PrintTo(const LayoutCase& c, std::ostream* out) {
  *out << case_text(c);
}

class LayoutTest : public FieldViewsTest, public testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, ViewsLieOnConsecutiveSlicesAndOneMoreByteOverflows) {
  const auto& w = GetParam().widths;
  std::int16_t number = GetParam().number;
  files_.define_field_views(number, {{w[0], a_}, {w[1], b_}, {w[2], c_}});
  Text record = pattern_bytes(256).substr(0, static_cast<std::size_t>(w[0] + w[1] + w[2]));
  EXPECT_EQ(a_.value() + b_.value() + c_.value(), record);
  // The joined text alone would not show a boundary in the wrong place, so the last view is also
  // compared with its own slice.
  EXPECT_EQ(c_.value(), record.substr(static_cast<std::size_t>(w[0] + w[1])));
  EXPECT_EQ(error_of([&] {
              files_.define_field_views(number, {{w[0], a_}, {w[1], b_}, {w[2], c_}, {1, d_}});
            }),
            error::kFieldOverflow);
}

INSTANTIATE_TEST_SUITE_P(Files, LayoutTest,
                         testing::Values(LayoutCase{1, {1, 1, 254}}, LayoutCase{2, {90, 1, 1}}),
                         vornel::case_words::TextName{});

TEST_F(FieldViewsTest, AFailingPairLeavesTheEarlierPairsWithTheirNewViews) {
  files_.define_field_views(1, {{10, a_}, {10, b_}});
  EXPECT_EQ(error_of([&] {
              // The pairs are applied in order: b_ moves from offset 10 to offset 0 with width 4
              // before the negative width of the second pair raises the error.
              files_.define_field_views(1, {{4, b_}, {-1, a_}});
            }),
            error::kIllegalFunctionCall);
  EXPECT_EQ(b_.value(), pattern_bytes(4));
  EXPECT_EQ(a_.width(), 10u);  // the pair that failed kept its old view
  EXPECT_EQ(error_of([&] {
              // 200 + 57 is 257, one byte more than the record, so only the second pair fails.
              files_.define_field_views(1, {{200, c_}, {57, d_}});
            }),
            error::kFieldOverflow);
  EXPECT_EQ(c_.width(), 200u);
}

TEST_F(FieldViewsTest, AWidthOfZeroGivesTheEmptyText) {
  a_ = Text("old");
  // The old text is dropped although no view is made, and a width of zero takes no room, so b_
  // still starts at the first byte.
  files_.define_field_views(1, {{0, a_}, {3, b_}});
  EXPECT_FALSE(a_.is_view());
  EXPECT_EQ(a_.value(), "");
  EXPECT_EQ(b_.value(), pattern_bytes(3));
}

TEST_F(FieldViewsTest, ViewsNeedARandomFile) {
  files_.open_file("I", 3, "D:\\INPUT.DAT", -1);
  // File 3 is open for input, 4 is not open and 0 is no open file either; all of them give the
  // same error.
  for (std::int16_t number : {std::int16_t{3}, std::int16_t{4}, std::int16_t{0}}) {
    EXPECT_EQ(error_of([&] { files_.define_field_views(number, {{1, a_}}); }), error::kBadFileMode);
  }
}

TEST_F(FieldViewsTest, AssigningToAViewEndsItAndKeepsTheBuffer) {
  files_.define_field_views(1, {{256, a_}});
  a_ = Text();
  EXPECT_FALSE(a_.is_view());
  // The new view of a_ starts at offset 2. Had the empty assignment reached the buffer, the
  // pattern would be gone from there.
  files_.define_field_views(1, {{2, b_}, {254, a_}});
  EXPECT_EQ(a_.value(), pattern_bytes(256).substr(2));
}

TEST_F(FieldViewsTest, ACopyOfAViewKeepsItsBytesAcrossARead) {
  files_.define_field_views(1, {{256, a_}});
  // Copy construction, assignment to a new variable, assignment to an existing one and
  // self-assignment must each take the bytes out of the buffer.
  TextVar copy = a_;
  TextVar assigned;
  assigned = a_;
  b_ = a_;
  a_ = a_;  // a view assigned to itself keeps its bytes as an ordinary text
  // Record 2 now replaces the buffer, so a variable that was still a view would show bytes 256 to
  // 511 of the file.
  files_.read_record(1, 2);
  for (const TextVar* kept : {&copy, &assigned, &b_, &a_}) {
    EXPECT_FALSE(kept->is_view());
    EXPECT_EQ(kept->value(), pattern_bytes(256));
  }
}

TEST_F(FieldViewsTest, AViewShowsEveryLaterReadAndAnotherDefinitionMovesIt) {
  files_.define_field_views(1, {{4, a_}});
  files_.read_record(1, 2);
  // Record 2 starts at byte 256 of the file. After the next definition a_ lies two bytes further
  // on, at 258.
  EXPECT_EQ(a_.value(), pattern_bytes(260).substr(256));
  files_.define_field_views(1, {{2, b_}, {2, a_}});
  EXPECT_EQ(a_.value(), pattern_bytes(260).substr(258));
}

TEST_F(FieldViewsTest, ClosingTheFileEmptiesItsViewsOnly) {
  files_.define_field_views(1, {{8, a_}});
  files_.define_field_views(2, {{8, b_}});
  // Only file 1 is closed, so b_ must still show the buffer of file 2.
  files_.close_files({1});
  EXPECT_EQ(a_.value(), "");
  EXPECT_EQ(a_.width(), 0u);
  EXPECT_EQ(b_.value(), pattern_bytes(8));
}

struct SetFieldCase {
  std::int16_t width;
  Text text;
  Text stored;
};

// The case as its test name spells it.
std::string case_text(const SetFieldCase& c) {
  // The width alone would not tell the cases apart, since several share width 4.
  return "width" + std::to_string(c.width) + " " + c.text;
}

void PrintTo(const SetFieldCase& c, std::ostream* out) {
  *out << printable(case_text(c));
}

class SetFieldTest : public FieldViewsTest, public testing::WithParamInterface<SetFieldCase> {};

TEST_P(SetFieldTest, StoresLeftJustifiedPaddedAndCut) {
  const SetFieldCase& c = GetParam();
  // The one-byte view in front puts b_ at offset 1, so a write that starts too early shows up in
  // a_.
  files_.define_field_views(1, {{1, a_}, {c.width, b_}});
  files_.set_field(c.text, b_);
  EXPECT_EQ(b_.value(), c.stored);
  EXPECT_EQ(b_.width(), static_cast<std::size_t>(c.width));
  EXPECT_EQ(a_.value(), pattern_bytes(1));
  // A view over the whole record overlaps the others and shows the bytes behind b_. With width 254
  // just one such byte is left, at offset 255.
  files_.define_field_views(1, {{256, c_}});
  EXPECT_EQ(c_.value().substr(1 + static_cast<std::size_t>(c.width)),
            pattern_bytes(256).substr(1 + static_cast<std::size_t>(c.width)));
  // set_field changes the buffer only; the file would change with a write_record, which is not
  // called here.
  EXPECT_EQ(folder_.read("NOTES2.DAT"), pattern_bytes(512));
}

INSTANTIATE_TEST_SUITE_P(Files, SetFieldTest,
                         testing::Values(SetFieldCase{4, "ab", "ab  "},
                                         SetFieldCase{4, "abcd", "abcd"},
                                         SetFieldCase{4, "", "    "},
                                         SetFieldCase{4, Text("\0\0", 2), Text("\0\0  ", 4)},
                                         SetFieldCase{254, pattern_bytes(256), pattern_bytes(254)},
                                         SetFieldCase{3, "abcdef", "abc"}),
                         vornel::case_words::TextName{});

TEST_F(FieldViewsTest, SetFieldOnAnOrdinaryTextKeepsItsLength) {
  a_ = Text("abcd");
  // A variable that is no view follows the same rule with its own length as the width: "x" is
  // padded to four characters.
  files_.set_field("x", a_);
  EXPECT_EQ(a_.value(), "x   ");
}

}  // namespace
}  // namespace vornel::testing_files
