// Tests of the line editor, key by key: each case types a text, then keys, and checks the
// entry, the cursor position, the insert flag and the beeps.
#include "services/model/line_editor.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "tests/console/key_names.h"
#include "tests/support/case_words.h"

namespace vornel {
namespace {

using namespace keys;
using Outcome = LineEditor::Outcome;

// Drives a LineEditor one key text at a time and looks at it from three sides. The edit cases
// compare the entry, cursor, insert flag and number of beeps after all keys are fed. The insert
// cases ask only whether one key leaves insert mode on, and the step cases look at what feed()
// returns for the last key. Each test body makes its own editor, so a case starts with an empty
// entry in overwrite mode.
struct EditCase {
  const char* name;
  Text typed;  // typed first, one key a byte
  std::vector<Text> keys;
  Text entry;
  // An offset from 0 into the entry; it equals the length when the cursor stands after the last
  // byte, as 3 does for "abc".
  std::size_t cursor;
  // The flag expected after the last key, not a mode set before the first one.
  bool insert = false;
  int beeps = 0;
};

std::ostream& operator<<(std::ostream& out, const EditCase& c) {
  return out << c.name;
}

// Feeds the case's keys and counts the beeps.
int feed_all(LineEditor& editor, const EditCase& c) {
  // Each comparison adds 1 for a beep and 0 otherwise. Beeps of the typed part count too, so a
  // typed text over the length limit would show up in the total.
  int beeps = 0;
  for (char b : c.typed) beeps += editor.feed(Text(1, b)).outcome == Outcome::kBeep;
  for (const Text& k : c.keys) beeps += editor.feed(k).outcome == Outcome::kBeep;
  return beeps;
}

class EditTest : public testing::TestWithParam<EditCase> {};

TEST_P(EditTest, KeysEditTheEntry) {
  const EditCase& c = GetParam();
  LineEditor editor;
  int beeps = feed_all(editor, c);
  EXPECT_EQ(editor.entry(), c.entry);
  EXPECT_EQ(editor.cursor(), c.cursor);
  EXPECT_EQ(editor.insert_mode(), c.insert);
  EXPECT_EQ(beeps, c.beeps);
}

// An entry at the length limit. One more byte at its end or inserted inside must beep, while
// overwriting inside is still allowed because the length stays 255.
const Text k255(255, 'x');

// In overwrite_extends_at_end, Left moves the cursor from 3 to 2, X replaces the c and Y is added
// at the end, which gives "abXY" with the cursor at 4. A refused byte changes nothing: in
// full_entry_insert_beeps the cursor stays at 0 and insert stays on. The Ctrl letters listed here
// have no editing role and go into the entry as bytes.
INSTANTIATE_TEST_SUITE_P(
    Typing, EditTest,
    testing::Values(
        EditCase{"blanks_and_commas_kept", "  a, b ,\"q\" ", {}, "  a, b ,\"q\" ", 12},
        EditCase{"overwrite_replaces", "abc", {kHome, "X"}, "Xbc", 1},
        EditCase{"overwrite_extends_at_end", "abc", {kLeft, "X", "Y"}, "abXY", 4},
        EditCase{"insert_pushes_right", "abc", {kHome, kIns, "X"}, "Xabc", 1, true},
        EditCase{"ctrl_r_toggles_insert", "abc", {kHome, kCtrlR, "X"}, "Xabc", 1, true},
        EditCase{"ins_twice_is_overwrite", "abc", {kHome, kIns, kIns, "X"}, "Xbc", 1},
        EditCase{"ctrl_letters_are_entry_bytes",
                 "",
                 {"\x01", "\x04", "\x0F", "\x10", "\x11", "\x13", "\x16", "\x17", "\x18", "\x19",
                  "\x1A"},
                 "\x01\x04\x0F\x10\x11\x13\x16\x17\x18\x19\x1A",
                 11},
        EditCase{"high_bytes_are_entry_bytes", "\x80\x82\xFF", {}, "\x80\x82\xFF", 3},
        EditCase{"full_entry_beeps", k255, {"y"}, k255, 255, false, 1},
        EditCase{"full_entry_insert_beeps", k255, {kHome, kIns, "y"}, k255, 0, true, 1},
        EditCase{"full_entry_overwrite_inside", k255, {kHome, "y"}, "y" + k255.substr(1), 1},
        EditCase{"right_at_end_of_full_entry_beeps", k255, {kRight}, k255, 255, false, 1}),
    vornel::case_words::CaseName{});

// Backspace at the start acts like Del and takes the byte under the cursor, so "abc" becomes "bc".
// With nothing to delete, both keys do nothing and do not beep. In ctrl_end_erases_to_end, two
// Lefts take the cursor from 6 to 4, and the bytes from offset 4 on go, which leaves "abcd".
INSTANTIATE_TEST_SUITE_P(
    Deleting, EditTest,
    testing::Values(
        EditCase{"backspace_deletes_before", "abc", {kLeft, kBackspace}, "ac", 1},
        EditCase{"backspace_at_start_deletes_under", "abc", {kHome, kBackspace}, "bc", 0},
        EditCase{"backspace_on_empty_does_nothing", "", {kBackspace}, "", 0},
        EditCase{"backspace_keeps_insert", "abc", {kIns, kBackspace}, "ab", 2, true},
        EditCase{"del_deletes_under", "abc", {kHome, kDel}, "bc", 0},
        EditCase{"del_at_end_does_nothing", "abc", {kDel}, "abc", 3},
        EditCase{"esc_erases_all", "abc", {kLeft, kEsc}, "", 0},
        EditCase{"esc_then_typing", "abc", {kEsc, "d"}, "d", 1},
        EditCase{"ctrl_u_erases_all", "abc", {kCtrlU}, "", 0},
        EditCase{"ctrl_end_erases_to_end", "abcdef", {kLeft, kLeft, kCtrlEnd}, "abcd", 4},
        EditCase{"ctrl_e_erases_to_end", "abcdef", {kHome, kCtrlE}, "", 0}),
    vornel::case_words::CaseName{});

// Blanks, punctuation and high bytes all separate words. From the end of "one two,three", at 13, a
// word move left goes to 8, the start of "three", and the next one to 4. A word move right without
// a further word stops at the end of the entry. Right at the end is not a mere move: it types a
// blank and lengthens the entry. The literal with \x82 is split in two because a b directly after
// it would be read as another hexadecimal digit.
INSTANTIATE_TEST_SUITE_P(
    Moving, EditTest,
    testing::Values(
        EditCase{"home", "abc", {kHome}, "abc", 0},
        EditCase{"ctrl_k_home", "abc", {kCtrlK}, "abc", 0},
        EditCase{"end", "abc", {kHome, kEnd}, "abc", 3},
        EditCase{"ctrl_n_end", "abc", {kHome, kCtrlN}, "abc", 3},
        EditCase{"left_stops_at_start", "ab", {kLeft, kLeft, kLeft}, "ab", 0},
        EditCase{"ctrl_bracket_left", "ab", {kCtrlRightBracket}, "ab", 1},
        EditCase{"right_moves_inside", "ab", {kHome, kRight}, "ab", 1},
        EditCase{"right_at_end_types_blank", "ab", {kRight}, "ab ", 3},
        EditCase{"ctrl_backslash_at_end_types_blank", "ab", {kCtrlBackslash}, "ab ", 3},
        EditCase{"word_left_to_word_start", "one two,three", {kCtrlLeft}, "one two,three", 8},
        EditCase{"word_left_twice", "one two,three", {kCtrlLeft, kCtrlB}, "one two,three", 4},
        EditCase{"word_left_skips_punctuation", "ab..", {kCtrlLeft}, "ab..", 0},
        EditCase{"word_left_at_start", "ab", {kHome, kCtrlLeft}, "ab", 0},
        EditCase{
            "word_right_to_next_word", "one two,three", {kHome, kCtrlRight}, "one two,three", 4},
        EditCase{
            "word_right_twice", "one two,three", {kHome, kCtrlRight, kCtrlF}, "one two,three", 8},
        EditCase{"word_right_without_next_word", "one two", {kLeft, kCtrlRight}, "one two", 7},
        // Runs of several blanks and signs between words, crossed whole in both directions
        // and by both keys of each move.
        EditCase{"word_right_over_a_run", "ab  ,. cd", {kHome, kCtrlRight}, "ab  ,. cd", 7},
        EditCase{"ctrl_f_over_a_run", "ab  ,. cd", {kHome, kCtrlF}, "ab  ,. cd", 7},
        EditCase{"word_right_from_inside_a_run",
                 "ab  ,. cd",
                 {kHome, kRight, kRight, kRight, kCtrlRight},
                 "ab  ,. cd",
                 7},
        EditCase{"word_right_over_a_run_to_the_end", "ab .,  ", {kHome, kCtrlF}, "ab .,  ", 7},
        EditCase{"word_left_over_a_run", "ab  ,. cd", {kLeft, kLeft, kCtrlLeft}, "ab  ,. cd", 0},
        EditCase{"ctrl_b_over_a_run", "ab  ,. cd", {kLeft, kLeft, kCtrlB}, "ab  ,. cd", 0},
        EditCase{"word_left_over_a_trailing_run", "ab cd .,  ", {kCtrlLeft}, "ab cd .,  ", 3},
        EditCase{"ctrl_b_over_a_trailing_run", "ab cd .,  ", {kCtrlB}, "ab cd .,  ", 3},
        EditCase{"high_bytes_are_not_word_bytes",
                 "a\x82"
                 "b",
                 {kCtrlLeft},
                 "a\x82"
                 "b",
                 2}),
    vornel::case_words::CaseName{});

// Tab stops are the multiples of 8 counted from the start of the entry, without the prompt. From
// offset 3 a Tab writes five blanks, and from 8 it writes eight, up to 16. In overwrite mode the
// blanks replace what they cross, so "abcdefghij" keeps only "ij". From 250 the next stop would be
// 256, past the limit of 255, so the Tab is refused whole with one beep.
INSTANTIATE_TEST_SUITE_P(
    Tabs, EditTest,
    testing::Values(
        EditCase{"tab_from_start", "", {kTab}, "        ", 8},
        EditCase{"tab_to_next_multiple_of_8", "abc", {kTab}, "abc     ", 8},
        EditCase{"tab_at_multiple_goes_on", "abcdefgh", {kTab}, "abcdefgh        ", 16},
        EditCase{"tab_overwrites", "abcdefghij", {kHome, kTab}, "        ij", 8},
        EditCase{"tab_inserts", "ab", {kHome, kIns, kTab}, "        ab", 8, true},
        EditCase{"tab_past_limit_beeps", Text(250, 'x'), {kTab}, Text(250, 'x'), 250, false, 1}),
    vornel::case_words::CaseName{});

// The expected 16 is the number of keys in the beeping list, one beep for each, so a key added
// there must raise it. A text of several bytes that is not a known key, such as "abc", counts as
// one key and adds nothing to the entry. F1 is silent here, but Shift-F1 and Alt-F1 beep.
INSTANTIATE_TEST_SUITE_P(
    KeysWithoutAnEffect, EditTest,
    testing::Values(EditCase{"beeping_keys",
                             "ab",
                             {kUp, kDown, kPgUp, kPgDn, kCtrlHome, kCtrlG, kCtrlL, kAltA, kShiftTab,
                              kShiftF1, kAltF1, byte(30), byte(31), byte(0), "\x01\x02", "abc"},
                             "ab",
                             2,
                             false,
                             16},
                    EditCase{
                        "silent_keys", "ab", {"", kCtrlJ, kF1, kF10, kF11, kF12, kCtrlT}, "ab", 2}),
    vornel::case_words::CaseName{});

struct InsertCase {
  const char* name;
  Text key;
  // True when insert mode, switched on just before the key, is still on after it.
  bool stays_on;
};

std::ostream& operator<<(std::ostream& out, const InsertCase& c) {
  return out << c.name;
}

class InsertModeTest : public testing::TestWithParam<InsertCase> {};

TEST_P(InsertModeTest, KeySwitchesInsertOffOrLeavesIt) {
  LineEditor editor;
  // After Left the cursor stands on the b, with a byte on either side of it to act on. Left has to
  // come before Ins, because a cursor move switches insert off.
  for (const char* k : {"a", "b"}) (void)editor.feed(k);
  (void)editor.feed(kLeft);
  (void)editor.feed(kIns);
  (void)editor.feed(GetParam().key);
  EXPECT_EQ(editor.insert_mode(), GetParam().stays_on);
}

// Cursor moves, Enter, Ctrl-C and the keys that erase all or the rest of the entry switch insert
// off. Backspace, Del, Tab, characters, Ctrl-T and a beeping key leave it on. Ctrl-J neither beeps
// nor changes the entry, but it does switch insert off.
INSTANTIATE_TEST_SUITE_P(
    Keys, InsertModeTest,
    testing::Values(InsertCase{"enter", kEnter, false}, InsertCase{"esc", kEsc, false},
                    InsertCase{"ctrl_u", kCtrlU, false}, InsertCase{"ctrl_end", kCtrlEnd, false},
                    InsertCase{"ctrl_e", kCtrlE, false}, InsertCase{"home", kHome, false},
                    InsertCase{"ctrl_k", kCtrlK, false}, InsertCase{"end", kEnd, false},
                    InsertCase{"ctrl_n", kCtrlN, false}, InsertCase{"left", kLeft, false},
                    InsertCase{"right", kRight, false}, InsertCase{"ctrl_left", kCtrlLeft, false},
                    InsertCase{"ctrl_right", kCtrlRight, false},
                    InsertCase{"ctrl_bracket", kCtrlRightBracket, false},
                    InsertCase{"ctrl_backslash", kCtrlBackslash, false},
                    InsertCase{"ctrl_b", kCtrlB, false}, InsertCase{"ctrl_f", kCtrlF, false},
                    InsertCase{"ctrl_j", kCtrlJ, false}, InsertCase{"ctrl_c", kCtrlC, false},
                    InsertCase{"backspace", kBackspace, true}, InsertCase{"del", kDel, true},
                    InsertCase{"tab", kTab, true}, InsertCase{"ctrl_t", kCtrlT, true},
                    InsertCase{"character", "z", true}, InsertCase{"beeping_key", kUp, true}),
    vornel::case_words::CaseName{});

struct StepCase {
  const char* name;
  Text typed;
  Text key;
  Outcome outcome;
  // The offset of the first byte that changed, or kNone when the key left the text of the entry as
  // it was.
  std::size_t changed_from;
};

std::ostream& operator<<(std::ostream& out, const StepCase& c) {
  return out << c.name;
}

class StepTest : public testing::TestWithParam<StepCase> {};

// The step of the last key says how the entry ends and where the redraw starts.
TEST_P(StepTest, LastKeyGivesOutcomeAndChangedPosition) {
  LineEditor editor;
  for (char b : GetParam().typed) (void)editor.feed(Text(1, b));
  LineEditor::Step step = editor.feed(GetParam().key);
  EXPECT_EQ(step.outcome, GetParam().outcome);
  EXPECT_EQ(step.changed_from, GetParam().changed_from);
}

// Stands for "no byte changed", which differs from 0, the answer when the whole entry was erased.
constexpr std::size_t kNone = LineEditor::kUnchanged;

// A d typed after "abc" changes offset 3, while Backspace changes from offset 2, where the c was.
// Esc changes from 0, but on an empty entry there is nothing to erase and the step says unchanged.
// Ctrl-C is one byte and Ctrl-Break an extended key, yet both end the entry as a break.
INSTANTIATE_TEST_SUITE_P(
    Keys, StepTest,
    testing::Values(StepCase{"character", "abc", "d", Outcome::kContinue, 3},
                    StepCase{"backspace", "abc", kBackspace, Outcome::kContinue, 2},
                    StepCase{"esc", "abc", kEsc, Outcome::kContinue, 0},
                    StepCase{"esc_on_empty", "", kEsc, Outcome::kContinue, kNone},
                    StepCase{"move", "abc", kLeft, Outcome::kContinue, kNone},
                    StepCase{"tab", "ab", kTab, Outcome::kContinue, 2},
                    StepCase{"enter", "abc", kEnter, Outcome::kDone, kNone},
                    StepCase{"ctrl_c", "abc", kCtrlC, Outcome::kBreak, kNone},
                    StepCase{"ctrl_break", "abc", kCtrlBreak, Outcome::kBreak, kNone},
                    StepCase{"ctrl_t", "abc", kCtrlT, Outcome::kToggleFunctionKeys, kNone},
                    StepCase{"beep", "abc", kUp, Outcome::kBeep, kNone}),
    vornel::case_words::CaseName{});

// Home puts the cursor at 0, so the 3 expected below can only come from the break itself. What is
// printed next then lands after the entry and not over it.
TEST(LineEditorTest, BreakMovesTheCursorToTheEnd) {
  LineEditor editor;
  for (const char* k : {"a", "b", "c"}) (void)editor.feed(k);
  (void)editor.feed(kHome);
  ASSERT_EQ(editor.feed(kCtrlC).outcome, Outcome::kBreak);
  EXPECT_EQ(editor.cursor(), 3u);
  EXPECT_EQ(editor.entry(), "abc");
}

}  // namespace
}  // namespace vornel
