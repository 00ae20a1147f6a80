// The terminal key reader on a pipe in place of the terminal: bytes become keys through the
// decoder, an ESC alone waits for the escape delay, dropped keys are skipped, typed-ahead keys
// can be discarded, a resize wakes the wait, and a terminal that goes away ends it.
#include "services/keys/terminal_keys.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <deque>

#include "services/model/key_codes.h"
#include "services/platform/posix/descriptors.h"
#include "services/platform/posix/signal_handlers.h"
#include "services/runtime/interrupts.h"
#include "services/runtime/run_error.h"
#include "tests/support/scripted_input.h"
#include "tests/terminal/pipe.h"

namespace vornel {
namespace {

using testing::Pipe;
using namespace std::chrono_literals;

class TerminalKeysTest : public ::testing::Test {
 protected:
  TerminalKeys keys_with_delay(std::chrono::milliseconds delay) {
    return TerminalKeys(
        std::make_unique<DescriptorInput>(terminal_.read_end),
        KeyDecoder(built_in_sequence_table()), [this] { ++resizes_; }, delay);
  }

  Pipe terminal_;
  int resizes_ = 0;
};

TEST_F(TerminalKeysTest, DecodesTheBytesIntoKeysAndSkipsDroppedOnes) {
  TerminalKeys keys = keys_with_delay(20ms);
  terminal_.write_text("\x1b[1;5D\x1b[1;2Dz");
  EXPECT_EQ(keys.wait().key, key::extended(key::kCtrlLeft));
  EXPECT_EQ(keys.wait().key, "z");
  EXPECT_TRUE(keys.is_terminal());
}

TEST_F(TerminalKeysTest, PollDoesNotTakeAnEscBeforeTheDelayHasPassed) {
  TerminalKeys keys = keys_with_delay(10s);
  terminal_.write_text("a\x1b");
  std::optional<KeyRead> first = keys.poll();
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->key, "a");
  EXPECT_FALSE(keys.poll().has_value());
}

TEST_F(TerminalKeysTest, WaitGivesALoneEscOnceTheDelayHasPassed) {
  TerminalKeys keys = keys_with_delay(20ms);
  terminal_.write_text("\x1b");
  EXPECT_EQ(keys.wait().key, "\x1b");
}

TEST_F(TerminalKeysTest, DiscardDropsTheKeysTypedAhead) {
  TerminalKeys keys = keys_with_delay(20ms);
  terminal_.write_text("abc\x1b[");
  keys.discard_typeahead();
  terminal_.write_text("d");
  EXPECT_EQ(keys.wait().key, "d");
}

TEST_F(TerminalKeysTest, AResizeWakesTheWaitAndIsHandled) {
  TerminalKeys keys = keys_with_delay(20ms);
  install_interrupt_handlers();
  std::raise(SIGWINCH);
  std::raise(SIGWINCH);  // two changes in a row are one wake-up
  terminal_.write_text("x");
  EXPECT_EQ(keys.wait().key, "x");
  EXPECT_EQ(resizes_, 1);
  EXPECT_TRUE(take_resize());
  EXPECT_FALSE(take_resize());
}

TEST_F(TerminalKeysTest, ATerminalThatWentAwayEndsTheWaitAsAHangup) {
  TerminalKeys keys = keys_with_delay(20ms);
  terminal_.close_write();
  try {
    keys.wait();
    FAIL() << "the wait returned";
  } catch (const Interrupted& interrupted) {
    EXPECT_EQ(interrupted.signal, SIGHUP);
  }
}

// Reads that fail in process: an interrupted read is read again, a read error is the terminal
// gone.
TEST(TerminalKeysInput, AnInterruptedReadGoesOnAndAReadErrorIsAHangup) {
  TerminalKeys keys(
      std::make_unique<testing::ScriptedInput>(
          std::deque<testing::ScriptedInput::Step>{{"a", 0}, {"", EINTR}, {"b", 0}, {"", EIO}}),
      KeyDecoder(built_in_sequence_table()));
  EXPECT_EQ(keys.wait().key, "a");
  EXPECT_EQ(keys.wait().key, "b");
  try {
    keys.wait();
    FAIL() << "the wait returned";
  } catch (const Interrupted& interrupted) {
    EXPECT_EQ(interrupted.signal, SIGHUP);
  }
}

}  // namespace
}  // namespace vornel
