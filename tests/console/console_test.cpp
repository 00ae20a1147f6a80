// Tests of the console operations other than read line: the fit rule, the line ends, position
// cursor's range checks, the number print, poll key, wait key, upper-case and plain output.
#include "services/console/console.h"

#include <gtest/gtest.h>

#include <ostream>

#include "services/runtime/run_error.h"
#include "tests/console/console_fixture.h"
#include "tests/console/key_names.h"
#include "tests/support/case_words.h"

namespace vornel {
namespace {

// Drives a Console with scripted keys and reads the result from its screen, its cursor or the
// recording sink. Most tests place the cursor first, because what an output does depends on the
// column it starts from. Tables cover the fit rule, number printing, cursor ranges, key polling
// and upper-casing, and StreamOutputTest repeats the output calls with a sink that is no terminal,
// where the bytes written count instead of the screen.
struct FitCase {
  const char* name;
  int column;          // where the cursor stands on row 5
  std::size_t length;  // of the text printed with a line end
  int first_row;       // where the text starts
  int first_column;
  int end_row;  // where the cursor stands afterwards (column 1)
};

std::ostream& operator<<(std::ostream& out, const FitCase& c) {
  return out << c.name;
}

class FitRuleTest : public ConsoleTest, public testing::WithParamInterface<FitCase> {};

TEST_P(FitRuleTest, LongTextStartsOnNextRowUnlessAtColumn1) {
  const FitCase& c = GetParam();
  console.position_cursor(5, static_cast<std::int16_t>(c.column));
  console.print_text_with_line_end(Text(c.length, 'a'));
  EXPECT_EQ(console.screen().byte_at(c.first_row, c.first_column), 'a');
  // A blank just before the first character proves that the text did not begin further left; at
  // column 1 there is no such cell to look at.
  if (c.first_column > 1) {
    EXPECT_EQ(console.screen().byte_at(c.first_row, c.first_column - 1), ' ');
  }
  EXPECT_EQ(cursor(), std::make_pair(c.end_row, 1));
}

// A text fits when column + length - 1 is at most 80. From column 60, 30 characters would reach
// 89, so they start on row 6; from column 71, 10 reach exactly 80 and stay. A row filled to the
// end takes only one line end, so the cursor goes to row 6 and not 7. At column 1 a long text
// simply wraps: 100 characters take rows 5 and 6. The 256 bytes move to row 6 and fill three rows
// and 16 columns of a fourth, which leaves the cursor on row 10.
INSTANTIATE_TEST_SUITE_P(Cases, FitRuleTest,
                         testing::Values(FitCase{"fits_at_51", 51, 30, 5, 51, 6},
                                         FitCase{"too_long_at_60", 60, 30, 6, 1, 7},
                                         FitCase{"exactly_fills_row", 71, 10, 5, 71, 6},
                                         FitCase{"column_1_wraps_long_text", 1, 100, 5, 1, 7},
                                         FitCase{"eighty_from_column_1", 1, 80, 5, 1, 6},
                                         FitCase{"256_bytes_from_column_2", 2, 256, 6, 1, 10}),
                         vornel::case_words::CaseName{});

TEST_F(ConsoleTest, EmptyTextWithLineEndIsABareLineEnd) {
  // Column 60 shows that an empty text is not moved by the fit rule: the cursor goes down one row,
  // not two.
  console.position_cursor(5, 60);
  console.print_text_with_line_end("");
  EXPECT_EQ(row(5), "");
  EXPECT_EQ(cursor(), std::make_pair(6, 1));
}

TEST_F(ConsoleTest, PrintTextLeavesCursorAfterText) {
  console.print_text("abc");
  console.print_text("de");
  EXPECT_EQ(row(1), "abcde");
  EXPECT_EQ(cursor(), std::make_pair(1, 6));
}

// Pending wrap at column 81: any further text needs a line end first, made by the fit rule.
TEST_F(ConsoleTest, TextAfterAFullRowStartsOnTheNextRow) {
  // The 80 characters fill row 1 completely, and the "y" must neither overwrite its last column
  // nor leave an empty row between.
  console.print_text(Text(80, 'x'));
  console.print_text("y");
  EXPECT_EQ(row(2), "y");
  EXPECT_EQ(cursor(), std::make_pair(2, 2));
}

struct NumberPrintCase {
  const char* name;
  int column;
  float number;
  int first_row;
  int first_column;
};

std::ostream& operator<<(std::ostream& out, const NumberPrintCase& c) {
  return out << c.name;
}

class NumberPrintTest : public ConsoleTest, public testing::WithParamInterface<NumberPrintCase> {};

// The fit rule counts the trailing blank of a number.
TEST_P(NumberPrintTest, NumberPrintsWithBlanksAndLineEnd) {
  const NumberPrintCase& c = GetParam();
  console.position_cursor(6, static_cast<std::int16_t>(c.column));
  console.print_number_with_line_end(c.number);
  // A positive number starts with a blank in the place of its sign, so the digit must stand in the
  // second cell.
  EXPECT_EQ(console.screen().byte_at(c.first_row, c.first_column), ' ');
  EXPECT_NE(console.screen().byte_at(c.first_row, c.first_column + 1), ' ');
  EXPECT_EQ(cursor(), std::make_pair(c.first_row + 1, 1));
}

// 123 prints as five characters with its two blanks, and 76 + 5 - 1 is 80, so it stays on row 6.
// 1234 takes six and would reach 81, so it moves to row 7 although its digits alone would fit.
INSTANTIATE_TEST_SUITE_P(Cases, NumberPrintTest,
                         testing::Values(NumberPrintCase{"fits", 50, 1, 6, 50},
                                         NumberPrintCase{"fills_row", 76, 123, 6, 76},
                                         NumberPrintCase{"trailing_blank_counts", 76, 1234, 7, 1}),
                         vornel::case_words::CaseName{});

TEST_F(ConsoleTest, NumberTextIsPrinted) {
  console.position_cursor(6, 50);
  console.print_number_with_line_end(123);
  // row() strips trailing blanks, so the blank behind the number does not show here; the 49 blanks
  // put the leading one at column 50.
  EXPECT_EQ(row(6), std::string(49, ' ') + " 123");
}

struct PositionCase {
  const char* name;
  bool function_key_line;
  std::int16_t row;
  std::int16_t column;
  // The number of the expected error, or 0 when the position is accepted.
  int error;
};

std::ostream& operator<<(std::ostream& out, const PositionCase& c) {
  return out << c.name;
}

class PositionCursorTest : public ConsoleTest, public testing::WithParamInterface<PositionCase> {
 protected:
  // Ctrl-T in a read line is the one way to show the function-key line.
  void show_function_key_line() {
    // Enter follows Ctrl-T so that the read line ends; its text is not used.
    keys.type({keys::kCtrlT, keys::kEnter});
    Text target;
    console.read_line("", target);
  }
};

TEST_P(PositionCursorTest, BothValuesAreCheckedBeforeEitherTakesEffect) {
  const PositionCase& c = GetParam();
  if (c.function_key_line) show_function_key_line();
  // A known starting place, set after the read line so that it does not matter where that left the
  // cursor. A refused call must leave it at 3, 7, even when one of its two values was good.
  console.position_cursor(3, 7);
  EXPECT_EQ(raised_error([&] { console.position_cursor(c.row, c.column); }), c.error);
  if (c.error != 0) {
    EXPECT_EQ(cursor(), std::make_pair(3, 7));
  } else {
    EXPECT_EQ(cursor(), std::make_pair(int{c.row}, int{c.column}));
  }
}

// Rows 1 to 25 and columns 1 to 80 are accepted, and the rest raises error 5. While the
// function-key line is shown it occupies row 25, so the last row allowed is then 24.
INSTANTIATE_TEST_SUITE_P(
    Cases, PositionCursorTest,
    testing::Values(PositionCase{"row_0", false, 0, 1, 5}, PositionCase{"row_26", false, 26, 1, 5},
                    PositionCase{"row_negative", false, -1, 1, 5},
                    PositionCase{"column_0", false, 1, 0, 5},
                    PositionCase{"column_81", false, 1, 81, 5},
                    PositionCase{"good_row_bad_column", false, 10, 81, 5},
                    PositionCase{"bad_row_good_column", false, 26, 10, 5},
                    PositionCase{"largest_values", false, 32767, 32767, 5},
                    PositionCase{"corner", false, 24, 80, 0},
                    PositionCase{"row_25_free", false, 25, 80, 0},
                    PositionCase{"row_25_under_function_key_line", true, 25, 1, 5},
                    PositionCase{"row_24_under_function_key_line", true, 24, 1, 0}),
    vornel::case_words::CaseName{});

TEST_F(ConsoleTest, OperationsNoteTheirCallersPlace) {
  // Taken once and passed on, so that the place noted by the console and the place expected are
  // the same. It is noted even though the call raises an error.
  Site here = Site::current();
  EXPECT_EQ(raised_error([&] { console.position_cursor(0, 0, here); }), 5);
  EXPECT_EQ(errors.current_place(), code_place_of(here));
}

TEST_F(ConsoleTest, ClearScreenBlanksAndHomes) {
  console.print_text_with_line_end("abc");
  // Row 25 is filled too because it stays out of scrolling, yet clearing the screen must blank it
  // as well.
  console.position_cursor(25, 1);
  console.print_text("z");
  console.clear_screen();
  EXPECT_EQ(row(1), "");
  EXPECT_EQ(row(25), "");
  EXPECT_EQ(cursor(), std::make_pair(1, 1));
  EXPECT_EQ(sink.row(1), "");
}

TEST_F(ConsoleTest, LineEndOnRow24ScrollsAndLeavesRow25) {
  console.position_cursor(25, 1);
  console.print_text("keep");
  console.position_cursor(1, 1);
  console.print_text("lost");
  console.position_cursor(24, 1);
  // The line end on row 24 scrolls rows 1 to 24 up by one: "lost" disappears from row 1, "last"
  // moves to row 23, and the cursor stays on row 24.
  console.print_text_with_line_end("last");
  EXPECT_EQ(row(1), "");
  EXPECT_EQ(row(23), "last");
  EXPECT_EQ(row(24), "");
  EXPECT_EQ(row(25), "keep");
  EXPECT_EQ(cursor(), std::make_pair(24, 1));
}

TEST_F(ConsoleTest, EveryChangeReachesTheSink) {
  console.print_text("abc");
  // The sink must have the text without any flush being asked for, and the cursor is hidden there
  // after printing.
  EXPECT_EQ(sink.row(1), "abc");
  EXPECT_EQ(sink.cursor(), CursorShape::kHidden);
}

struct PollCase {
  const char* name;
  std::vector<Text> typed;
  Text key;
};

std::ostream& operator<<(std::ostream& out, const PollCase& c) {
  return out << c.name;
}

class PollKeyTest : public ConsoleTest, public testing::WithParamInterface<PollCase> {};

TEST_P(PollKeyTest, GivesTheWaitingKeyOrNothing) {
  // An empty text in the list stands for a key that is dropped.
  for (const Text& k : GetParam().typed) keys.type({k});
  EXPECT_EQ(console.poll_key(), GetParam().key);
}

// One poll looks at one key only: with a dropped key or Ctrl-Break in front, it gives an empty
// text although "x" is waiting behind. Ctrl-C, in contrast, arrives as an ordinary key with the
// byte 3. F1 is two bytes, a NUL followed by 59.
INSTANTIATE_TEST_SUITE_P(
    Cases, PollKeyTest,
    testing::Values(PollCase{"nothing_typed", {}, ""}, PollCase{"letter", {"r", "s"}, "r"},
                    PollCase{"f1", {keys::kF1}, Text{'\0', 59}},
                    PollCase{"ctrl_c_is_a_key", {keys::kCtrlC}, "\x03"},
                    PollCase{"dropped_key", {"", "x"}, ""},
                    PollCase{"ctrl_break_dropped", {keys::kCtrlBreak, "x"}, ""}),
    vornel::case_words::CaseName{});

TEST_F(ConsoleTest, PollKeyAtEndOfInputEndsTheRun) {
  keys.end_input();
  EXPECT_THROW((void)console.poll_key(), InputEnded);
}

TEST_F(ConsoleTest, WaitKeyFlushesAndSkipsDroppedKeys) {
  console.print_text("banner");
  // Unlike a poll, the wait goes past all three dropped keys until it has F1.
  keys.type({"", keys::kCtrlBreak, "", keys::kF1});
  EXPECT_EQ(console.wait_key(), keys::kF1);
  EXPECT_GE(sink.flushes(), 1);
  // The screen as it was at a flush must already hold the banner, or the user would be asked for a
  // key without seeing the text that belongs to it.
  EXPECT_EQ(std::string(sink.flushed_screen().row_bytes(1).substr(0, 6)), "banner");
}

TEST_F(ConsoleTest, WaitKeyAtEndOfInputEndsTheRun) {
  // The dropped key does not satisfy the wait, so it reads on and meets the end of the input.
  keys.type({""}).end_input();
  EXPECT_THROW((void)console.wait_key(), InputEnded);
}

struct UpperCase {
  Text text;
  Text upper;
};

class UpperCaseTest : public testing::TestWithParam<UpperCase> {};

TEST_P(UpperCaseTest, OnlyAsciiLettersChange) {
  EXPECT_EQ(upper_case(GetParam().text), GetParam().upper);
}

// The characters ` { @ [ lie directly beside the letter ranges and catch a bound that is off by
// one. Bytes from 0x80 up stay as they are. A NUL does not end the text: the 'a' behind it is
// still changed.
INSTANTIATE_TEST_SUITE_P(Cases, UpperCaseTest,
                         testing::Values(UpperCase{"r", "R"}, UpperCase{"\x82", "\x82"},
                                         UpperCase{"", ""}, UpperCase{"azAZ`{@[09", "AZAZ`{@[09"},
                                         UpperCase{"\x81\xA4", "\x81\xA4"},
                                         UpperCase{Text{'\0', 59}, Text{'\0', 59}},
                                         UpperCase{Text{'\0', 'a'}, Text{'\0', 'A'}}),
                         [](const testing::TestParamInfo<UpperCase>& case_info) {
                           // These cases have no name field, so the test name is made from the
                           // text itself.
                           return vornel::case_words::words_of(case_info.param.text);
                         });

TEST_F(ConsoleTest, PlainOutputBreaksLinesAtCrLfWithoutFitRule) {
  console.position_cursor(3, 70);
  // The leading CR LF takes the output from row 3 to row 4 before the first text, and "last" has
  // none behind it, so the cursor stays after it.
  console.write_plain("\r\nNo RESUME in line 400\r\nnext\nlast");
  EXPECT_EQ(row(4), "No RESUME in line 400");
  EXPECT_EQ(row(5), "next");
  EXPECT_EQ(row(6), "last");
  console.write_plain(Text(80, 'w'));
  // Four columns are used, so 76 of the 80 bytes fill row 6 and the other 4 go on to row 7. The
  // fit rule would have moved the whole text to row 7.
  EXPECT_EQ(row(6), "last" + Text(76, 'w'));
  EXPECT_EQ(row(7), "wwww");
  console.plain_line_break();
  EXPECT_EQ(cursor(), std::make_pair(8, 1));
}

class StreamOutputTest : public ConsoleTest {
 protected:
  // False for the terminal output makes the sink a plain stream, as when the output is redirected.
  StreamOutputTest() : ConsoleTest(false) {}
};

TEST_F(StreamOutputTest, PrintsAndLineEndsGoToTheStream) {
  console.clear_screen();
  console.position_cursor(5, 60);
  console.print_text("ab");
  console.print_text_with_line_end(Text(30, 'c'));
  console.print_number_with_line_end(7);
  console.print_text_with_line_end("");
  // Clearing and positioning add no bytes, but the column is still tracked: after "ab" from column
  // 60 the cursor is at 62, where 30 characters do not fit, so the fit rule writes a CR LF before
  // them.
  EXPECT_EQ(sink.stream(), "ab\r\n" + Text(30, 'c') + "\r\n 7 \r\n\r\n");
}

TEST_F(StreamOutputTest, PlainOutputGoesToTheStreamWithCrLf) {
  // A lone LF is written as CR LF, while a CR LF already there is not doubled; the last CR LF
  // expected comes from plain_line_break.
  console.write_plain("\nMessage\r\n");
  console.plain_line_break();
  EXPECT_EQ(sink.stream(), "\r\nMessage\r\n\r\n");
}

}  // namespace
}  // namespace vornel
