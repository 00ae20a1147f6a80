// The console on a real terminal, in tmux at 80x25: glyphs, decoded keys, the cursor, the
// last screen after the end, the terminal's modes put back (after signals too), resizes, a
// terminal too small, and either standard stream redirected alone.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/cp437_reference.h"
#include "tests/support/watched_run.h"
#include "tests/terminal/scratch_dir.h"
#include "tests/terminal/test_locales.h"
#include "tests/terminal/tmux/tmux_session.h"

namespace vornel {
namespace {

using testing::TmuxSession;
using namespace std::chrono_literals;

// The characters of a UTF-8 row, one a cell.
std::u32string characters(const std::string& row) {
  // Walks the row by UTF-8 sequences: the lead byte gives the length and the top bits of the code
  // point, and each following byte adds six bits. For c3 a9 the length is 2, the lead keeps 0xc3 &
  // 0x1f = 3, and (3 << 6) | 0x29 gives U+00E9.
  std::u32string out;
  for (std::size_t i = 0; i < row.size();) {
    auto lead = static_cast<unsigned char>(row[i]);
    std::size_t length = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (0x7f >> length);
    // The bound on i + k keeps a sequence cut off at the row's end from being read past it; the
    // outer loop then ends.
    for (std::size_t k = 1; k < length && i + k < row.size(); ++k) {
      c = (c << 6) | (static_cast<unsigned char>(row[i + k]) & 0x3f);
    }
    out.push_back(c);
    i += length;
  }
  return out;
}

// Each test gets its own server and directory. A skip in SetUp leaves session_ null, which is
// harmless because the test body then does not run.
class ProbeOnTerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
    session_ = std::make_unique<TmuxSession>();
  }

  // Runs the probe with its arguments (and redirections), noting the terminal's modes before
  // and after it and its process id.
  void start(const std::string& arguments,
             const testing::Environment& environment = {{"LC_ALL", "C.UTF-8"}}) {
    // The arguments become part of a shell line, so a redirection in them works, and relative file
    // names land in dir_, the pane's working directory.
    session_->run(testing::watched_line(std::string(VORNEL_PROBE) + " " + arguments,
                                        {"stty.before", "stty.after", "probe.pid", "probe.status"}),
                  environment, dir_.path());
  }

  // Waits for the probe's end; its exit status.
  int finish() {
    std::optional<testing::PaneExit> exit = session_->wait_for_exit();
    EXPECT_TRUE(exit.has_value()) << session_->screen_text();
    // A timeout gives -1, which matches no status the tests expect. The check above is an EXPECT
    // because an ASSERT cannot be used in a function that returns a value.
    return exit ? exit->status : -1;
  }

  // Polls for content and not just for the file, since a file can exist before its text has been
  // written.
  bool wait_for_file(const std::string& name, const std::string& text) {
    for (auto give_up = std::chrono::steady_clock::now() + TmuxSession::kPatience;
         std::chrono::steady_clock::now() < give_up; std::this_thread::sleep_for(20ms)) {
      if (dir_.read(name).find(text) != std::string::npos) return true;
    }
    return false;
  }

  bool wait_for_cursor(bool visible) {
    for (auto give_up = std::chrono::steady_clock::now() + TmuxSession::kPatience;
         std::chrono::steady_clock::now() < give_up; std::this_thread::sleep_for(20ms)) {
      if (session_->cursor().visible == visible) return true;
    }
    return false;
  }

  // Call it after finish(), when both records have been made. The check for an empty record comes
  // first because two empty ones would compare equal and prove nothing.
  void expect_modes_put_back() {
    EXPECT_FALSE(dir_.read("stty.before").empty());
    EXPECT_EQ(dir_.read("stty.before"), dir_.read("stty.after"));
  }

  // Declared before session_, so it is destroyed after it: the server and what runs in its pane
  // are ended before the directory goes.
  testing::ScratchDir dir_;
  std::unique_ptr<TmuxSession> session_;
};

// Bytes that move the cursor or beep; the probe does not print them.
bool acts_on_screen(int byte) {
  return byte == 7 || (byte >= 9 && byte <= 13) || (byte >= 28 && byte <= 31);
}

TEST_F(ProbeOnTerminalTest, EveryByteShowsAsItsGlyph) {
  if (!testing::reference_conversion_available()) {
    GTEST_SKIP() << "the C library cannot convert from CP437, the reference of the glyphs";
  }
  start("glyphs");
  // This is the last glyph the loop checks, so the rows are captured only once it is on the
  // screen.
  ASSERT_TRUE(session_->wait_for_text("\u25a0")) << session_->screen_text();  // byte 254
  std::vector<std::string> rows = session_->screen();
  // One row above the table and eight rows of 32 bytes each.
  ASSERT_GE(rows.size(), 9u);
  for (int byte = 1; byte < 256; ++byte) {
    if (acts_on_screen(byte) || byte == 255) continue;  // 255 is a no-break space
    // Glyphs stand two cells apart, 32 to a row, below the first row. Byte 65 is thus in row 1 + 2
    // = 3 at cell 1 * 2 = 2. The row is decoded first because cells count characters, not UTF-8
    // bytes.
    std::u32string row = characters(rows[1 + byte / 32]);
    std::size_t cell = static_cast<std::size_t>(byte % 32) * 2;
    // Captured rows lose their trailing blanks, so a row may be shorter than the table is wide;
    // the index is checked before use.
    ASSERT_LT(cell, row.size()) << "byte " << byte;
    EXPECT_EQ(row[cell], testing::reference_glyph(static_cast<std::uint8_t>(byte)))
        << "byte " << byte;
  }
  session_->send_keys({"x"});
  EXPECT_EQ(finish(), 0);
  expect_modes_put_back();
}

// An entry may hold several keys sent together, yet it stands for one line of the probe's output.
// A literal entry is exactly "-l" and its text.
struct TypedKey {
  std::vector<std::string> keys;  // tmux key names; a leading "-l" types the rest literally
  const char* shown;              // the key text the probe shows, in hexadecimal
};

TEST_F(ProbeOnTerminalTest, KeysArriveAsTheirKeyTextsWithTheCursorHidden) {
  const TypedKey typed[] =
      {
          {{"F1"}, "00 3b"},       {{"S-F1"}, "00 54"},    {{"C-F1"}, "00 5e"},
          {{"M-F1"}, "00 68"},     {{"F12"}, "00 86"},     {{"C-Left"}, "00 73"},
          {{"C-Home"}, "00 77"},   {{"C-PPage"}, "00 84"}, {{"M-a"}, "00 1e"},
          {{"M-Q"}, "00 10"},      {{"M-1"}, "00 78"},     {{"BTab"}, "00 0f"},
          {{"BSpace"}, "08"},      {{"C-c"}, "03"},        {{"Escape"}, "1b"},
          {{"Up"}, "00 48"},       {{"DC"}, "00 53"},      {{"-l", "\u00e9"}, "82"},
          {{"S-Left", "z"}, "7a"},  // Shift-Left has no key text and is dropped
      };
  start("keys");
  ASSERT_TRUE(session_->wait_for_text("ready")) << session_->screen_text();
  EXPECT_TRUE(wait_for_cursor(false));
  // The probe numbers the keys it reports, and the count goes up once an entry. The last entry
  // must show "19: 7a"; had Shift-Left been reported too, it would have taken number 19 and z
  // would be 20.
  int count = 0;
  for (const TypedKey& key : typed) {
    if (key.keys.front() == "-l") {
      session_->send_text(key.keys.back());
    } else {
      session_->send_keys(key.keys);
    }
    // Each key is awaited before the next, so that no two arrive within the escape delay.
    std::string expected = std::to_string(++count) + ": " + key.shown;
    ASSERT_TRUE(session_->wait_for_text(expected)) << expected << "\n" << session_->screen_text();
  }
  EXPECT_FALSE(session_->cursor().visible);
  session_->send_keys({"q"});
  EXPECT_EQ(finish(), 0);
  expect_modes_put_back();
}

TEST_F(ProbeOnTerminalTest, ReadLineShowsTheCursorAndTheLastScreenStaysAfterTheEnd) {
  start("line");
  // The screen text has trailing blanks trimmed, so the prompt is matched without the space after
  // it.
  ASSERT_TRUE(session_->wait_for_text("ready\n>")) << session_->screen_text();
  ASSERT_TRUE(wait_for_cursor(true));
  session_->send_text("a,b ");
  ASSERT_TRUE(session_->wait_for_text("> a,b")) << session_->screen_text();
  // Two cells of prompt and four typed characters, the trailing space included, put the cursor in
  // column 6. The trimmed screen text cannot show that space.
  EXPECT_EQ(session_->cursor().x, 6);
  EXPECT_EQ(session_->cursor().y, 1);
  session_->send_keys({"Enter"});
  EXPECT_EQ(finish(), 0);
  std::string after = session_->screen_text();
  // The hexadecimal line proves that the comma (2c) and the trailing space (20) are both part of
  // the entry.
  EXPECT_NE(after.find("ready\n> a,b\nline: 61 2c 62 20"), std::string::npos) << after;
  expect_modes_put_back();
}

// A character typed between "a" and "b", in the bytes of the pane's locale: read line takes its
// code page 437 byte, or beeps when code page 437 lacks it.
struct TypedCharacter {
  const char* name;
  const char* locale;  // "latin1": the French locale in ISO-8859-1
  std::string bytes;
  const char* line;
  bool beeps;
};

// GoogleTest finds this by argument-dependent lookup and prints a case by its name instead of
// dumping the struct's bytes.
void PrintTo(const TypedCharacter& c, std::ostream* out) {
  *out << c.name;
}

class TypedCharacterTest : public ProbeOnTerminalTest,
                           public ::testing::WithParamInterface<TypedCharacter> {
 protected:
  // The locale is built once for the suite and shared through the static pointer, as running
  // localedef for each case would repeat the same work.
  static void SetUpTestSuite() { latin1_ = new testing::Latin1Locale; }
  static void TearDownTestSuite() { delete latin1_; }
  static testing::Latin1Locale* latin1_;
};
testing::Latin1Locale* TypedCharacterTest::latin1_ = nullptr;

TEST_P(TypedCharacterTest, ReachesTheEntryAsItsCodePageByteOrBeeps) {
  const TypedCharacter& typed = GetParam();
  testing::Environment environment{{"LC_ALL", typed.locale}};
  // "latin1" is a marker, not a locale name. It is replaced by the built locale's name, with
  // LOCPATH pointing the C library at the scratch directory.
  if (std::string(typed.locale) == "latin1") {
    if (!latin1_->built()) GTEST_SKIP() << "localedef cannot build " << latin1_->kName;
    environment = {{"LC_ALL", testing::Latin1Locale::kName}, {"LOCPATH", latin1_->path()}};
  }
  start("line", environment);
  ASSERT_TRUE(session_->wait_for_text("ready\n>")) << session_->screen_text();
  session_->send_text("a");
  ASSERT_TRUE(session_->wait_for_text("> a")) << session_->screen_text();
  session_->send_bytes(typed.bytes);
  // A refused character leaves nothing on the screen to wait for, so the bell is the sign that it
  // has been handled before "b" is typed.
  if (typed.beeps) {
    EXPECT_TRUE(session_->wait_for_bells(0)) << "no beep";
  }
  session_->send_text("b");
  session_->send_keys({"Enter"});
  EXPECT_EQ(finish(), 0);
  // The added line feed pins the end of the line, so that "line: 61 62" cannot match a longer
  // entry that merely begins that way.
  EXPECT_NE(session_->screen_text().find(std::string(typed.line) + "\n"), std::string::npos)
      << session_->screen_text();
  // Checked after the probe has ended, when the whole entry has been handled.
  if (!typed.beeps) {
    EXPECT_EQ(session_->bells(), 0);
  }
  expect_modes_put_back();
}

// The same letter arrives as e9 in Latin-1 and as c3 a9 in UTF-8, and both must become byte 82. In
// the C locale those two bytes are kept as two separate entries in the line.
INSTANTIATE_TEST_SUITE_P(
    Characters, TypedCharacterTest,
    ::testing::Values(
        TypedCharacter{"EAcuteInLatin1", "latin1", "\xe9", "line: 61 82 62", false},
        TypedCharacter{"PoundInLatin1", "latin1", "\xa3", "line: 61 9c 62", false},
        TypedCharacter{"CurrencySignInLatin1Beeps", "latin1", "\xa4", "line: 61 62", true},
        TypedCharacter{"EAcuteInUtf8", "C.UTF-8", "\xc3\xa9", "line: 61 82 62", false},
        TypedCharacter{"EuroInUtf8Beeps", "C.UTF-8", "\xe2\x82\xac", "line: 61 62", true},
        TypedCharacter{"EmojiInUtf8Beeps", "C.UTF-8", "\xf0\x9f\x98\x80", "line: 61 62", true},
        TypedCharacter{"BytesInTheCLocaleAreCodePageBytes", "C", "\xc3\xa9", "line: 61 c3 a9 62",
                       false}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

class ProbeSignalTest : public ProbeOnTerminalTest, public ::testing::WithParamInterface<int> {};

TEST_P(ProbeSignalTest, ATerminatingSignalPutsTheTerminalBack) {
  start("keys");
  ASSERT_TRUE(session_->wait_for_text("ready")) << session_->screen_text();
  // Waiting for the line feed ensures that the whole process id has been written before it is
  // parsed.
  ASSERT_TRUE(wait_for_file("probe.pid", "\n"));
  ASSERT_EQ(kill(std::stoi(dir_.read("probe.pid")), GetParam()), 0);
  // The shell's form of a death by signal: 143 for SIGTERM (15), 129 for SIGHUP (1), 130 for
  // SIGINT (2).
  EXPECT_EQ(finish(), 128 + GetParam());
  expect_modes_put_back();
  EXPECT_NE(session_->screen_text().find("ready"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Signals, ProbeSignalTest, ::testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const ::testing::TestParamInfo<int>& case_info) {
                           // Gives the test names the short form, such as TERM; sigabbrev_np is a
                           // GNU extension.
                           return std::string(sigabbrev_np(case_info.param));
                         });

TEST_F(ProbeOnTerminalTest, ASmallTerminalShowsANoticeAndAResizeRedraws) {
  start("keys");
  ASSERT_TRUE(session_->wait_for_text("ready")) << session_->screen_text();
  session_->resize(60, 20);
  ASSERT_TRUE(session_->wait_for_text("at least 80 columns")) << session_->screen_text();
  // The notice must replace the old content, not be drawn over part of it.
  EXPECT_EQ(session_->screen_text().find("ready"), std::string::npos);
  session_->resize(100, 30);
  ASSERT_TRUE(session_->wait_for_text("ready")) << session_->screen_text();
  EXPECT_EQ(session_->screen_text().find("at least"), std::string::npos);
  session_->send_keys({"x"});
  ASSERT_TRUE(session_->wait_for_text("1: 78")) << session_->screen_text();
  // The whole row is compared, so any left margin in the larger window would fail here.
  EXPECT_EQ(session_->screen().at(1), "1: 78");  // at the top-left
  session_->send_keys({"q"});
  EXPECT_EQ(finish(), 0);
  expect_modes_put_back();
}

TEST_F(ProbeOnTerminalTest, RedirectedInputWithTheScreenOnTheTerminal) {
  dir_.write("input", "a\nb");  // a key a line
  start("keys < input");
  // No quitting key is sent: the probe has to end by itself when the input runs out.
  EXPECT_EQ(finish(), 0);
  std::string after = session_->screen_text();
  // Two keys are expected from "a\nb", so the line feed between them must not be counted as one.
  EXPECT_NE(after.find("ready\n1: 61\n2: 62"), std::string::npos) << after;
  expect_modes_put_back();
}

TEST_F(ProbeOnTerminalTest, RedirectedOutputWithTheKeysFromTheTerminal) {
  start("keys > output");
  ASSERT_TRUE(wait_for_file("output", "ready\r\n")) << session_->screen_text();
  session_->send_keys({"F1"});
  ASSERT_TRUE(wait_for_file("output", "1: 00 3b\r\n")) << dir_.read("output");
  session_->send_keys({"q"});
  EXPECT_EQ(finish(), 0);
  // Comparing the whole file shows that no cursor or colour sequences went into the redirected
  // output. The last line is the q itself (71), reported before the probe ends.
  EXPECT_EQ(dir_.read("output"), "ready\r\n1: 00 3b\r\n2: 71\r\n");
  expect_modes_put_back();
}

}  // namespace
}  // namespace vornel
