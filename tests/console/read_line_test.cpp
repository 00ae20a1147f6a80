// Tests of read line on scripted keys: what the target receives, how the entry is shown and
// redrawn, the cursor shapes, the function-key line, the break, and redirected input.
#include <gtest/gtest.h>

#include <ostream>

#include "services/console/console.h"
#include "services/runtime/run_error.h"
#include "tests/console/console_fixture.h"
#include "tests/console/key_names.h"
#include "tests/support/case_words.h"

namespace vornel {
namespace {

using namespace keys;

// Runs read_line on a scripted key source and a recording sink, both held by the ConsoleTest
// fixture, and checks what reaches the target, the screen and the stream. The script is queued
// before the call, because read_line runs to its end on it. A pause in the script forces a flush,
// which keeps a picture of the screen during the entry. Classes derived from the fixture repeat
// this with a stream as the output and with lines as the input.
struct EntryCase {
  const char* name;
  Text typed;
  std::vector<Text> keys;
  Text target;
  int beeps;
};

std::ostream& operator<<(std::ostream& out, const EntryCase& c) {
  return out << c.name;
}

// ConsoleTest is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class ReadLineEntryTest : public ConsoleTest, public testing::WithParamInterface<EntryCase> {};

TEST_P(ReadLineEntryTest, TargetGetsTheEditedEntry) {
  keys.type_bytes(GetParam().typed);
  for (const Text& k : GetParam().keys) keys.type({k});
  keys.type({kEnter});
  // A value from before the call shows that an empty entry also replaces the target.
  Text target = "old";
  console.read_line("? ", target);
  EXPECT_EQ(target, GetParam().target);
  EXPECT_EQ(sink.beeps(), GetParam().beeps);
}

// Of 256 typed characters the first 255 are kept and the last one beeps. Enter takes the whole
// entry wherever the cursor stands, here at offset 1 of "abc".
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadLineEntryTest,
    testing::Values(EntryCase{"leading_blanks_and_comma", "  c:\\paf, x ", {}, "  c:\\paf, x ", 0},
                    EntryCase{"256th_character_beeps", Text(256, 'k'), {}, Text(255, 'k'), 1},
                    EntryCase{"esc_then_enter_is_empty", "abc", {kEsc}, "", 0},
                    EntryCase{"enter_in_the_middle_takes_all", "abc", {kHome, kRight}, "abc", 0},
                    EntryCase{"beeping_key", "ab", {kUp}, "ab", 1}),
    vornel::case_words::CaseName{});

TEST_F(ConsoleTest, PromptIsPrintedWithoutTheFitRule) {
  // Columns 70 to 80 have room for 11 characters, so the prompt is split after "Path of the" and
  // goes on in row 4 instead of moving there whole.
  console.position_cursor(3, 70);
  keys.type_bytes("x").type({kEnter});
  Text target;
  console.read_line("Path of the data: ", target);
  EXPECT_EQ(row(3), Text(69, ' ') + "Path of the");
  EXPECT_EQ(row(4), " data: x");
  EXPECT_EQ(cursor(), std::make_pair(5, 1));
}

// Each wait shows the screen so far: a pause in the script lets the test look at it.
TEST_F(ConsoleTest, ShortenedEntryLeavesBlanksWhereItStood) {
  // The two Dels shorten the entry from six bytes to four, so the columns that held its last two
  // must be overwritten with blanks.
  keys.type_bytes("abcdef").type({kHome, kDel, kDel}).pause().type({kEnter});
  Text target;
  console.read_line("> ", target);
  EXPECT_EQ(std::string(sink.flushed_screen().row_bytes(1).substr(0, 9)), "> cdef   ");
  EXPECT_EQ(target, "cdef");
}

TEST_F(ConsoleTest, InsertRedrawsTheRestOfTheEntry) {
  keys.type_bytes("abc").type({kHome, kIns}).type_bytes("XY").pause().type({kEnter});
  Text target;
  console.read_line("> ", target);
  EXPECT_EQ(std::string(sink.flushed_screen().row_bytes(1).substr(0, 8)), "> XYabc ");
}

TEST_F(ConsoleTest, CursorIsShownOnlyWhileTakingTheEntry) {
  // One frame is flushed before the first key and one at each pause. The shapes are thus those at
  // the start, after the a, with insert on and with insert off again.
  keys.type({"a"}).pause().type({kIns}).pause().type({kIns}).pause().type({kEnter});
  Text target;
  console.read_line("> ", target);
  std::vector<CursorShape> shapes;
  for (const auto& frame : sink.frames()) shapes.push_back(frame.cursor);
  EXPECT_EQ(shapes, (std::vector{CursorShape::kUnderline, CursorShape::kUnderline,
                                 CursorShape::kBlock, CursorShape::kUnderline}));
  EXPECT_EQ(sink.cursor(), CursorShape::kHidden);
}

TEST_F(ConsoleTest, VisibleCursorFollowsTheEntryPosition) {
  // The prompt takes columns 1 and 2 and the entry offset is 2 after the two Lefts, which makes
  // column 5.
  keys.type_bytes("abcd").type({kLeft, kLeft}).pause().type({kEnter});
  Text target;
  console.read_line("> ", target);
  // The last flush came before Enter.
  EXPECT_EQ(sink.flushed_screen().cursor_column(), 5);
}

// Keys already waiting go into the entry together, sixteen at a time.
TEST_F(ConsoleTest, WaitingKeysAreTakenInBatches) {
  // With Enter there are 21 keys: the first wait leads to sixteen of them and the second to the
  // other five.
  keys.type_bytes(Text(20, 'q')).type({kEnter});
  Text target;
  console.read_line("", target);
  EXPECT_EQ(target, Text(20, 'q'));
  EXPECT_EQ(keys.waits(), 2);
}

TEST_F(ConsoleTest, LongEntryContinuesOnNextRowsAndScrollsPastRow24) {
  console.position_cursor(1, 1);
  console.print_text("top");
  console.position_cursor(24, 70);
  // The prompt and nine of the characters fill row 24 from column 70. The other six need a new
  // row, so the screen scrolls by one: the start of the entry moves to row 23 and "top" leaves the
  // screen. Enter scrolls once more, which is why the cursor is on row 24 again.
  keys.type_bytes(Text(15, 'e')).pause().type({kEnter});
  Text target;
  console.read_line("> ", target);
  const ScreenModel& shown = sink.flushed_screen();
  EXPECT_EQ(std::string(shown.row_bytes(23).substr(69)), "> " + Text(9, 'e'));
  EXPECT_EQ(std::string(shown.row_bytes(24).substr(0, 7)), Text(6, 'e') + " ");
  EXPECT_EQ(std::string(shown.row_bytes(1).substr(0, 3)), "   ");
  EXPECT_EQ(cursor(), std::make_pair(24, 1));
}

// The line end after Enter goes from the row the cursor stood on, not from the entry's end.
TEST_F(ConsoleTest, EnterMakesLineEndFromTheCursorRow) {
  console.position_cursor(3, 1);
  // The entry fills row 3 and 20 columns of row 4. Home takes the cursor back to row 3, so Enter
  // leads to row 4, on top of the entry's second row, which keeps its text.
  keys.type_bytes(Text(100, 'e')).type({kHome, kEnter});
  Text target;
  console.read_line("", target);
  EXPECT_EQ(cursor(), std::make_pair(4, 1));
  EXPECT_EQ(row(4), Text(20, 'e'));
}

TEST_F(ConsoleTest, CtrlTShowsAndHidesTheFunctionKeyLine) {
  keys.type({kCtrlT}).pause().type({kCtrlT}).pause().type({kEnter});
  Text target;
  console.read_line("> ", target);
  // The frames are the one before any key and one for each pause, so row 25 is seen blank, filled
  // and blank again.
  ASSERT_EQ(sink.frames().size(), 3u);
  EXPECT_EQ(sink.frames()[0].screen.row_bytes(25), Text(80, ' '));
  EXPECT_EQ(sink.frames()[1].screen.row_bytes(25), function_key_line_text());
  EXPECT_EQ(sink.frames()[2].screen.row_bytes(25), Text(80, ' '));
  EXPECT_FALSE(console.screen().function_key_line_shown());
}

TEST_F(ConsoleTest, FunctionKeyLineStaysAfterTheEntryAndThroughClear) {
  keys.type({kCtrlT, kEnter});
  Text target;
  console.read_line("> ", target);
  console.clear_screen();
  EXPECT_EQ(console.screen().row_bytes(25), function_key_line_text());
  // While the function-key line is shown, row 25 cannot be addressed and the attempt raises error
  // 5.
  EXPECT_EQ(raised_error([&] { console.position_cursor(25, 1); }), 5);
}

TEST_F(ConsoleTest, BreakPrintsBreakAfterTheEntryAndLeavesTheTarget) {
  // Home shows that the break text goes after the end of the entry and not at the cursor. The z
  // and y stand for typeahead, which the break must throw away. No line end follows, so the cursor
  // stays in column 13, right after the twelve characters shown.
  keys.type_bytes("abc").type({kHome, kCtrlC, "z", "y"});
  Text target = "old";
  EXPECT_THROW(console.read_line("> ", target), BreakTyped);
  EXPECT_EQ(target, "old");
  EXPECT_EQ(row(1), "> abc*Break*");
  EXPECT_EQ(cursor(), std::make_pair(1, 13));
  EXPECT_EQ(keys.keys_left(), 0u);
  EXPECT_EQ(keys.discards(), 1);
  EXPECT_EQ(sink.cursor(), CursorShape::kHidden);
  EXPECT_EQ(sink.flushed_screen().row_bytes(1).substr(0, 12), "> abc*Break*");
}

TEST_F(ConsoleTest, EndOfInputDuringTheEntryRaises62) {
  // The input ends after two keys without an Enter, so the partial entry is dropped and the target
  // keeps its value.
  keys.type_bytes("ab").end_input();
  Text target = "old";
  EXPECT_EQ(raised_error([&] { console.read_line("> ", target); }), 62);
  EXPECT_EQ(target, "old");
  EXPECT_EQ(sink.cursor(), CursorShape::kHidden);
}

// The fixture with a sink that is not a terminal; the input still comes as keys.
class StreamSinkReadLineTest : public ConsoleTest {
 protected:
  StreamSinkReadLineTest() : ConsoleTest(false) {}
};

TEST_F(StreamSinkReadLineTest, StreamGetsPromptAndFinalEntryNotTheEdits) {
  // A stream cannot take back what it was sent, so the x that Backspace removes must not reach it.
  // The entry goes out once, when Enter ends it.
  keys.type_bytes("abx").type({kBackspace}).type_bytes("c").type({kEnter});
  Text target;
  console.read_line("> ", target);
  EXPECT_EQ(sink.stream(), "> abc\r\n");
}

TEST_F(StreamSinkReadLineTest, StreamGetsTheBreak) {
  keys.type_bytes("ab").type({kCtrlC});
  Text target;
  EXPECT_THROW(console.read_line("> ", target), BreakTyped);
  EXPECT_EQ(sink.stream(), "> ab*Break*");
}

// A filled entry is shown after the prompt before any key, the cursor after it, and is edited
// as if it had been typed.
struct FilledCase {
  const char* name;
  // The text handed to read_line as the entry to start from, before the keys are fed.
  Text filled;
  std::vector<Text> keys;
  Text target;
};

std::ostream& operator<<(std::ostream& out, const FilledCase& c) {
  return out << c.name;
}

class ReadLineFilledTest : public ConsoleTest, public testing::WithParamInterface<FilledCase> {};

TEST_P(ReadLineFilledTest, StartsWithTheTextAndEditsIt) {
  for (const Text& k : GetParam().keys) keys.type({k});
  keys.type({kEnter});
  Text target;
  console.read_line("? ", target, GetParam().filled);
  EXPECT_EQ(target, GetParam().target);
}

// The cursor starts after the filled text, so a typed f extends it, and Home is needed before the
// c can replace the x. A filled text over the limit is cut to its first 255 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadLineFilledTest,
    testing::Values(
        FilledCase{"enter_takes_it", "/home/ann/paf", {}, "/home/ann/paf"},
        FilledCase{"typing_goes_after_it", "/home/ann/pa", {"f"}, "/home/ann/paf"},
        FilledCase{"backspace_takes_its_last", "/home/ann/paff", {kBackspace}, "/home/ann/paf"},
        FilledCase{"home_then_overwrite", "x:\\paf", {kHome, "c"}, "c:\\paf"},
        FilledCase{"esc_erases_it", "/home/ann/paf", {kEsc, "d"}, "d"},
        FilledCase{"cut_to_the_length_limit", Text(300, 'p'), {}, Text(255, 'p')}),
    vornel::case_words::CaseName{});

TEST_F(ConsoleTest, AFilledEntryIsShownBeforeAnyKey) {
  keys.type({kEnter});
  Text target;
  console.read_line("Path: ", target, Text("/home/ann/paf"));
  EXPECT_EQ(row(1), "Path: /home/ann/paf");
  EXPECT_EQ(cursor(), std::make_pair(2, 1));
}

// Neither the output nor the input is a terminal here, so the entry comes from the queue of whole
// lines and not from keys.
class RedirectedReadLineTest : public ConsoleTest {
 protected:
  RedirectedReadLineTest() : ConsoleTest(false, false) {}
};

TEST_F(RedirectedReadLineTest, LineIsTheEntryAsIs) {
  keys.add_line("  c:\\paf, x ");
  Text target;
  console.read_line("> ", target);
  EXPECT_EQ(target, "  c:\\paf, x ");
  // The row is compared without its trailing blanks, so the blank after the x can be seen only in
  // the target and the stream.
  EXPECT_EQ(row(1), ">   c:\\paf, x");
  EXPECT_EQ(cursor(), std::make_pair(2, 1));
  EXPECT_EQ(sink.stream(), "> " + target + "\r\n");
}

TEST_F(RedirectedReadLineTest, AFilledEntryIsTheAnswerAndNoLineIsRead) {
  // This line must still be there after the first call; the second call, without a filled entry,
  // reads it.
  keys.add_line("next");
  Text target;
  console.read_line("> ", target, Text("/home/ann/paf"));
  EXPECT_EQ(target, "/home/ann/paf");
  EXPECT_EQ(sink.stream(), "> /home/ann/paf\r\n");
  console.read_line("> ", target);
  EXPECT_EQ(target, "next");
}

TEST_F(RedirectedReadLineTest, LongLineIsCutToTheLengthLimit) {
  keys.add_line(Text(300, 'l'));
  Text target;
  console.read_line("", target);
  EXPECT_EQ(target, Text(255, 'l'));
}

TEST_F(RedirectedReadLineTest, EndOfInputRaises62) {
  Text target = "old";
  EXPECT_EQ(raised_error([&] { console.read_line("> ", target); }), 62);
  EXPECT_EQ(target, "old");
  // The prompt is already out when the read finds no line, and no line end follows it.
  EXPECT_EQ(sink.stream(), "> ");
}

}  // namespace
}  // namespace vornel
