// Keys behind the size notice: while it stands each key read is dropped with a beep, in waits
// and in polls, but Ctrl-C ends the run; once it is gone keys pass again, and the end of
// redirected input always does.
#include "services/keys/size_notice_keys.h"

#include <gtest/gtest.h>

#include <csignal>

#include "services/runtime/run_error.h"
#include "tests/support/scripted_keys.h"

namespace vornel {
namespace {

class SizeNoticeKeysTest : public ::testing::Test {
 protected:
  // The notice goes away after this many keys were dropped.
  void notice_for(int keys) { notice_keys_ = keys; }

  fakes::ScriptedKeys scripted_;
  int notice_keys_ = 0;
  int beeps_ = 0;
  SizeNoticeKeys keys_{scripted_, [this] { return beeps_ < notice_keys_; }, [this] { ++beeps_; }};
};

TEST_F(SizeNoticeKeysTest, AWaitDropsTheKeysTypedWhileTheNoticeStands) {
  scripted_.type({"c", ":", "\r", "x"});
  notice_for(3);
  EXPECT_EQ(keys_.wait().key, "x");
  EXPECT_EQ(beeps_, 3);
}

TEST_F(SizeNoticeKeysTest, APollDropsThemAndFindsNoKey) {
  scripted_.type({" ", "a"});
  notice_for(5);
  EXPECT_FALSE(keys_.poll().has_value());
  EXPECT_EQ(beeps_, 2);
  EXPECT_EQ(scripted_.keys_left(), 0u);
}

TEST_F(SizeNoticeKeysTest, WithoutTheNoticeKeysAndTheEndOfInputPass) {
  scripted_.type({"a"}).end_input();
  EXPECT_EQ(keys_.poll()->key, "a");
  notice_for(1);
  EXPECT_TRUE(keys_.wait().end_of_input);
  EXPECT_EQ(beeps_, 0);
}

// On a terminal that cannot be made larger the user still has a way out.
TEST_F(SizeNoticeKeysTest, CtrlCWhileTheNoticeStandsEndsTheRunAsAnInterrupt) {
  scripted_.type({"a", "\x03"});
  notice_for(5);
  try {
    (void)keys_.wait();
    ADD_FAILURE() << "Ctrl-C was dropped";
  } catch (const Interrupted& interrupted) {
    EXPECT_EQ(interrupted.signal, SIGINT);
  }
  EXPECT_EQ(beeps_, 1);
}

}  // namespace
}  // namespace vornel
