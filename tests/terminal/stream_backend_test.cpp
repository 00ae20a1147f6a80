// The stream backends on pipes: prints and CR LF line ends written out in blocks, a reader
// that goes away, and keys and lines read from redirected input up to its end.
#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "services/console/terminal/stream_keys.h"
#include "services/console/terminal/stream_sink.h"
#include "services/runtime/interrupts.h"
#include "services/runtime/run_error.h"
#include "tests/terminal/pipe.h"

namespace vornel {
namespace {

using testing::Pipe;

TEST(StreamSinkTest, WritesPrintsAndCrLfLineEndsWhenFlushed) {
  Pipe pipe;
  StreamSink sink(pipe.write_end);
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
  StreamSink sink(pipe.write_end);
  for (int i = 0; i < 1000; ++i) sink.text_printed("12345");
  EXPECT_GE(pipe.read_available().size(), 4096u);
}

TEST(StreamSinkTest, WritesWhatIsLeftWhenFinished) {
  Pipe pipe;
  {
    StreamSink sink(pipe.write_end);
    sink.text_printed("end");
    sink.finish();
    EXPECT_EQ(pipe.read_available(), "end");
    sink.text_printed("!");
  }
  EXPECT_EQ(pipe.read_available(), "!");
}

TEST(StreamSinkTest, AReaderThatWentAwayDoesNotEndTheRun) {
  std::signal(SIGPIPE, SIG_IGN);
  Pipe pipe;
  StreamSink sink(pipe.write_end);
  pipe.close_read();
  ScreenModel screen;
  sink.text_printed(std::string(10000, 'x'));
  sink.line_ended();
  sink.flush(screen, CursorShape::kHidden);
  SUCCEED();
}

// Steps on redirected input: 'K' waits for a key, 'L' reads a line, 'P' polls. Each gives its
// key or line; nothing stands for the end of the input.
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
  StreamKeys keys(pipe.read_end);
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
    ::testing::Values(InputCase{"LinesEndedByLf", "ab\ncd\n", "LLL", {"ab", "cd", kEnd}},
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
                      InputCase{"OneByteAKey", "x\r", "KKK", {"x", "\r", kEnd}},
                      InputCase{"PollTakesAByte", "yz", "PPP", {"y", "z", kEnd}},
                      InputCase{"KeyThenLineThenKey", "kab\r\nz", "KLKK", {"k", "ab", "z", kEnd}}),
    case_name);

TEST(StreamKeysWaitTest, PollFindsNothingUntilInputComes) {
  Pipe pipe;
  StreamKeys keys(pipe.read_end);
  EXPECT_FALSE(keys.poll().has_value());
  pipe.write_text("q");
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
        StreamKeys keys(pipe.read_end);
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

}  // namespace
}  // namespace vornel
