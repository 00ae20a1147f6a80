// The stream backends on pipes: prints and CR LF line ends written out in blocks, a reader
// that goes away, keys and lines read a line at a time from redirected input up to its end,
// and both in the C locale's plain bytes and in UTF-8.
#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <deque>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "services/platform/posix/descriptors.h"
#include "services/platform/posix/signal_handlers.h"
#include "services/platform/streams/stream_keys.h"
#include "services/platform/streams/stream_sink.h"
#include "services/runtime/interrupts.h"
#include "services/runtime/run_error.h"
#include "tests/support/scoped_locale.h"
#include "tests/support/scripted_input.h"
#include "tests/terminal/pipe.h"

namespace vornel {
namespace {

using testing::Pipe;

const HostCharset kBytes = HostCharset::code_page_bytes();

// Runs a test in the C.UTF-8 locale and puts the locale back afterwards.
class Utf8Streams : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!utf8_.taken()) GTEST_SKIP() << "no C.UTF-8 locale";
    charset_.emplace(HostCharset::from_locale());
  }

  testing::ScopedLocale utf8_{"C.UTF-8"};
  std::optional<HostCharset> charset_;
};

TEST(StreamSinkTest, WritesPrintsAndCrLfLineEndsWhenFlushed) {
  Pipe pipe;
  StreamSink sink(std::make_unique<DescriptorOutput>(pipe.write_end), kBytes);
  ScreenModel screen;
  sink.text_printed("ab");
  sink.line_ended();
  sink.screen_changed(screen, CursorShape::kHidden);
  sink.beep();
  sink.text_printed("c");
  EXPECT_EQ(pipe.read_available(), "");
  sink.flush(screen, CursorShape::kHidden);
  EXPECT_EQ(pipe.read_available(), "ab\r\nc");
  EXPECT_FALSE(sink.is_terminal());
}

TEST(StreamSinkTest, WritesOutALargeBufferWithoutAFlush) {
  Pipe pipe;
  StreamSink sink(std::make_unique<DescriptorOutput>(pipe.write_end), kBytes);
  for (int i = 0; i < 1000; ++i) sink.text_printed("12345");
  EXPECT_GE(pipe.read_available().size(), 4096u);
}

TEST(StreamSinkTest, WritesWhatIsLeftWhenFinished) {
  Pipe pipe;
  {
    StreamSink sink(std::make_unique<DescriptorOutput>(pipe.write_end), kBytes);
    sink.text_printed("end");
    sink.finish();
    EXPECT_EQ(pipe.read_available(), "end");
    sink.text_printed("!");
  }
  EXPECT_EQ(pipe.read_available(), "!");
}

// Once a write has failed (the reader went away), later output is dropped: the run goes on
// without trying again. The sink's descriptor is then pointed at a pipe that has a reader,
// which must see nothing.
TEST(StreamSinkTest, AReaderThatWentAwayDoesNotEndTheRunAndLaterOutputIsDropped) {
  std::signal(SIGPIPE, SIG_IGN);
  Pipe gone;
  Pipe later;
  StreamSink sink(std::make_unique<DescriptorOutput>(gone.write_end), kBytes);
  gone.close_read();
  ScreenModel screen;
  sink.text_printed(std::string(10000, 'x'));
  sink.line_ended();
  sink.flush(screen, CursorShape::kHidden);
  ASSERT_GE(dup2(later.write_end, gone.write_end), 0);
  sink.text_printed("after");
  sink.line_ended();
  sink.flush(screen, CursorShape::kHidden);
  sink.finish();
  EXPECT_EQ(later.read_available(), "");
}

// Steps on redirected input: 'K' waits for a key, 'L' reads a line, 'P' polls. Each gives its
// key or line; nothing stands for the end of the input. Every step takes one whole line.
struct InputCase {
  const char* name;
  std::string input;
  std::string steps;
  std::vector<std::optional<Text>> results;
};

void PrintTo(const InputCase& c, std::ostream* out) {
  *out << c.name;
}

std::string case_name(const ::testing::TestParamInfo<InputCase>& tested) {
  return tested.param.name;
}

class StreamKeysTest : public ::testing::TestWithParam<InputCase> {};

TEST_P(StreamKeysTest, ReadsKeysAndLines) {
  const InputCase& c = GetParam();
  Pipe pipe;
  pipe.write_text(c.input);
  pipe.close_write();
  StreamKeys keys(std::make_unique<DescriptorInput>(pipe.read_end), kBytes);
  std::vector<std::optional<Text>> results;
  for (char step : c.steps) {
    if (step == 'L') {
      results.push_back(keys.read_line_bytes());
      continue;
    }
    std::optional<KeyRead> read = step == 'K' ? keys.wait() : keys.poll();
    ASSERT_TRUE(read.has_value());
    results.push_back(read->end_of_input ? std::nullopt : std::optional<Text>(read->key));
  }
  EXPECT_EQ(results, c.results);
}

const auto kEnd = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Input, StreamKeysTest,
    ::testing::Values(
        InputCase{"LinesEndedByLf", "ab\ncd\n", "LLL", {"ab", "cd", kEnd}},
        InputCase{"LinesEndedByCr", "ab\rcd\r", "LLL", {"ab", "cd", kEnd}},
        InputCase{"LinesEndedByCrLf", "ab\r\ncd\r\n", "LLL", {"ab", "cd", kEnd}},
        InputCase{"EmptyLines", "\n\r\n\r", "LLLL", {"", "", "", kEnd}},
        InputCase{"LfThenCrAreTwoLineEnds", "a\n\rb", "LLLL", {"a", "", "b", kEnd}},
        InputCase{"FinalLineWithoutALineEnd", "ab\ncd", "LLL", {"ab", "cd", kEnd}},
        InputCase{"BytesKeptAsTheyAre",
                  std::string("a\0,\" b\xff\n", 8),
                  "L",
                  {std::string("a\0,\" b\xff", 7)}},
        InputCase{"NoInput", "", "LKP", {kEnd, kEnd, kEnd}},
        InputCase{"ALineAKeyAndAnEmptyLineEnter", "x\r\n\nyz", "KKKK", {"x", "\r", "y", kEnd}},
        InputCase{"AKeyDropsTheRestOfItsLine", "xrq\nab\n", "KL", {"x", "ab"}},
        InputCase{"PollTakesALine", "yz\nw", "PPP", {"y", "w", kEnd}},
        InputCase{"KeyThenLineThenKey", "k\r\nab\r\nz", "KLKK", {"k", "ab", "z", kEnd}}),
    case_name);

TEST(StreamKeysWaitTest, PollFindsNothingUntilInputComes) {
  Pipe pipe;
  StreamKeys keys(std::make_unique<DescriptorInput>(pipe.read_end), kBytes);
  EXPECT_FALSE(keys.poll().has_value());
  pipe.write_text("q");
  EXPECT_FALSE(keys.poll().has_value()) << "the line is not complete yet";
  pipe.write_text("\n");
  std::optional<KeyRead> read = keys.poll();
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->key, "q");
}

TEST(StreamKeysWaitTest, ATerminatingSignalEndsTheWait) {
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_EXIT(
      {
        install_interrupt_handlers();
        Pipe pipe;
        StreamKeys keys(std::make_unique<DescriptorInput>(pipe.read_end), kBytes);
        std::thread sender([] {
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
          kill(getpid(), SIGTERM);
        });
        int code = 2;
        try {
          keys.wait();
        } catch (const Interrupted& interrupted) {
          code = interrupted.signal == SIGTERM ? 0 : 1;
        }
        sender.join();
        std::_Exit(code);
      },
      ::testing::ExitedWithCode(0), "");
}

// Reads that fail in process: an interrupted read is read again; input that can no longer be
// read ends, its last line counting as a line.
TEST(StreamKeysInput, AnInterruptedReadGoesOnAndAReadErrorEndsTheInput) {
  StreamKeys keys(std::make_unique<testing::ScriptedInput>(std::deque<testing::ScriptedInput::Step>{
                      {"x\n/sr", 0}, {"", EINTR}, {"v/paf", 0}, {"", EIO}}),
                  kBytes);
  EXPECT_EQ(keys.wait().key, "x");
  EXPECT_EQ(keys.read_line_bytes(), Text("/srv/paf"));
  EXPECT_TRUE(keys.wait().end_of_input);
}

// The bytes of a line taken, or nothing.
std::optional<std::string> bytes_of(std::optional<InputLine> line) {
  if (!line) return std::nullopt;
  return line->bytes;
}

TEST(InputLinesTest, ALineEndSplitAcrossReadsIsOneLineEnd) {
  InputLines lines;
  lines.add("a\r");
  EXPECT_EQ(bytes_of(lines.take()), "a");
  EXPECT_FALSE(lines.has_line());
  lines.add("\nb");
  EXPECT_FALSE(lines.has_line()) << "b has no line end yet";
  lines.add("\n\r");
  EXPECT_EQ(bytes_of(lines.take()), "b");
  EXPECT_EQ(bytes_of(lines.take()), "");
  lines.end();
  EXPECT_FALSE(lines.has_line());
  EXPECT_EQ(lines.take(), std::nullopt);
}

// However a long line arrives, only its first bytes are kept and the rest counted, and the
// line after it is whole.
TEST(InputLinesTest, ALongLineKeepsItsFirstBytesAndCountsTheRest) {
  const std::size_t kept = InputLines::kKeptBytes;
  const std::string long_line = std::string(kept, 'a') + std::string(3 * kept + 5, 'b');
  for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{4096}, long_line.size()}) {
    SCOPED_TRACE(piece);
    const std::string input = long_line + "\r\nnext\n";
    InputLines lines;
    for (std::size_t at = 0; at < input.size(); at += piece) lines.add(input.substr(at, piece));
    EXPECT_EQ(lines.take(), (InputLine{std::string(kept, 'a'), 3 * kept + 5}));
    EXPECT_EQ(lines.take(), (InputLine{"next", 0}));
    EXPECT_EQ(lines.take(), std::nullopt);
  }
}

// Read line's line must fit the entry whole; the reason names the line by its number.
TEST(RefusalOfLineTest, NamesTheLineAndWhatStopsItBeingTakenWhole) {
  struct Case {
    const char* name;
    InputLine line;
    DecodedLine decoded;
    std::optional<std::string> refusal;
  };
  const std::string fits(255, 'a');
  const Case cases[] = {
      {"255 characters fit", {fits, 0}, {fits}, std::nullopt},
      {"256 characters do not",
       {fits + "a", 0},
       {fits + "a"},
       "line 3 of the input is longer "
       "than the 255 characters the entry holds"},
      {"bytes beyond those kept",
       {"a", 1},
       {"a"},
       "line 3 of the input is longer than the 255 "
       "characters the entry holds"},
      {"a character code page 437 lacks",
       {"a\xE2\x82\xAC", 0},
       {"a", LineProblem::kNotInCodePage437, U'\u20AC'},
       "line 3 of the input holds a character that code page 437 lacks (U+20AC)"},
      {"bytes not valid",
       {"a\xFF", 0},
       {"a", LineProblem::kNotValidInLocale, 0},
       "line 3 of the input holds bytes that are not valid in the locale's character set"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(refusal_of_line(3, c.line, c.decoded, 255), c.refusal) << c.name;
  }
}

TEST(EntryOfLineTest, TheCLocalePassesBytesAsCodePage437) {
  EXPECT_EQ(entry_of_line("caf\xC3\xA9\x82", kBytes), "caf\xC3\xA9\x82");
}

TEST_F(Utf8Streams, ALineIsDecodedIntoCodePage437) {
  struct Case {
    const char* name;
    std::string line;
    Text entry;
  };
  const Case cases[] = {
      {"composed letter", "caf\xC3\xA9", "caf\x82"},
      {"decomposed letter", "cafe\xCC\x81", "caf\x82"},
      {"box drawing", "\xE2\x94\x82x", "\xB3x"},
      {"character that code page 437 lacks", "a\xE2\x82\xAC b", "a b"},
      {"picture glyph of a control code", "a\xE2\x98\xBA", "a"},
      {"invalid byte", "a\xFF b", "a b"},
      {"character cut short by an ASCII byte", "\xC3/srv", "/srv"},
      {"character cut short by the line end", "ab\xC3", "ab"},
  };
  for (const Case& c : cases) EXPECT_EQ(entry_of_line(c.line, *charset_), c.entry) << c.name;
}

// What decoding a line meets first is what a refusal names.
TEST_F(Utf8Streams, DecodingNamesTheFirstProblemOfALine) {
  struct Case {
    const char* name;
    std::string line;
    LineProblem problem;
    char32_t missing;
  };
  const Case cases[] = {
      {"composed and decomposed letters", "caf\xC3\xA9 cafe\xCC\x81", LineProblem::kNone, 0},
      {"euro sign", "a\xE2\x82\xAC", LineProblem::kNotInCodePage437, U'\u20AC'},
      {"picture glyph of a control code", "a\xE2\x98\xBA", LineProblem::kNotInCodePage437,
       U'\u263A'},
      {"invalid byte", "a\xFF\xE2\x82\xAC", LineProblem::kNotValidInLocale, 0},
      {"character cut short by an ASCII byte", "\xC3/srv", LineProblem::kNotValidInLocale, 0},
      {"character cut short by the line end", "ab\xC3", LineProblem::kNotValidInLocale, 0},
  };
  for (const Case& c : cases) {
    DecodedLine decoded = decode_line(c.line, *charset_);
    EXPECT_EQ(decoded.problem, c.problem) << c.name;
    EXPECT_EQ(decoded.missing, c.missing) << c.name;
  }
}

// A key wait takes the first character it can; read line takes the whole line or refuses it.
TEST_F(Utf8Streams, KeysAndLinesAreTakenInCodePage437) {
  Pipe pipe;
  pipe.write_text("\xE2\x82\xAC\xC3\xA9t\n\xC3\x89\n\xC3\x89\xE2\x82\xAC\n");
  pipe.close_write();
  StreamKeys keys(std::make_unique<DescriptorInput>(pipe.read_end), *charset_);
  EXPECT_EQ(keys.wait().key, "\x82");
  EXPECT_EQ(keys.read_line_bytes(), "\x90");
  try {
    (void)keys.read_line_bytes();
    ADD_FAILURE() << "a line holding the euro sign was taken";
  } catch (const LineRefused& refused) {
    EXPECT_EQ(refused.reason,
              "line 3 of the input holds a character that code page 437 lacks (U+20AC)");
  }
  EXPECT_TRUE(keys.wait().end_of_input);
}

TEST_F(Utf8Streams, PrintedGlyphsAreWrittenInUtf8AndLineEndsStayCrLf) {
  Pipe pipe;
  StreamSink sink(std::make_unique<DescriptorOutput>(pipe.write_end), *charset_);
  sink.text_printed(std::string("caf\x82 \xB3\x01\x7F\x0D\x0A|\0|", 13));
  sink.line_ended();
  sink.finish();
  EXPECT_EQ(pipe.read_available(),
            "caf\xC3\xA9 \xE2\x94\x82\xE2\x98\xBA\xE2\x8C\x82\xE2\x99\xAA\xE2\x97\x99| |\r\n");
}

TEST(StreamSinkTest, TheCLocaleWritesTheBytesUnchanged) {
  Pipe pipe;
  StreamSink sink(std::make_unique<DescriptorOutput>(pipe.write_end), kBytes);
  sink.text_printed(std::string("caf\x82\x01\0", 7));
  sink.finish();
  EXPECT_EQ(pipe.read_available(), std::string("caf\x82\x01\0", 7));
}

}  // namespace
}  // namespace vornel
