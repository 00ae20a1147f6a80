// The Windows console's key source and its control handler, under wine or Windows: key events
// written into a console's input come out as key texts in order, with their repeat counts;
// the handler's break keys keep their place among them; waits block until a key or a
// terminating event; the input mode is set for the run and put back. The handler is called
// directly, as the system calls it. A terminating event is noted for the whole process, so
// each test runs in a process of its own (as CTest runs them).
#include "services/platform/win32/console_keys.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cerrno>
#include <csignal>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "services/model/key_codes.h"
#include "services/platform/terminal_unusable.h"
#include "services/platform/win32/console_control.h"
#include "services/platform/win32/handle_input.h"
#include "services/runtime/interrupts.h"
#include "services/runtime/run_error.h"

namespace vornel {
namespace {

INPUT_RECORD key_record(bool down, WORD vk, wchar_t character, WORD repeat = 1, DWORD state = 0) {
  INPUT_RECORD record{};
  record.EventType = KEY_EVENT;
  record.Event.KeyEvent.bKeyDown = down ? TRUE : FALSE;
  record.Event.KeyEvent.wRepeatCount = repeat;
  record.Event.KeyEvent.wVirtualKeyCode = vk;
  record.Event.KeyEvent.uChar.UnicodeChar = character;
  record.Event.KeyEvent.dwControlKeyState = state;
  return record;
}

// A console input of this process's own, or none where the system gives none.
class ConsoleInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AllocConsole();
    input_ = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD mode = 0;
    if (input_ == INVALID_HANDLE_VALUE || !GetConsoleMode(input_, &mode)) {
      GTEST_SKIP() << "no console input here";
    }
    FlushConsoleInputBuffer(input_);
  }
  void TearDown() override {
    if (input_ != INVALID_HANDLE_VALUE) CloseHandle(input_);
  }
  void write(std::vector<INPUT_RECORD> records) {
    DWORD written = 0;
    ASSERT_TRUE(
        WriteConsoleInputW(input_, records.data(), static_cast<DWORD>(records.size()), &written));
    ASSERT_EQ(written, records.size());
  }
  std::vector<Text> waited(ConsoleKeys& keys, int count) {
    std::vector<Text> texts;
    for (int i = 0; i < count; ++i) texts.push_back(keys.wait().key);
    return texts;
  }

  HANDLE input_ = INVALID_HANDLE_VALUE;
};

TEST_F(ConsoleInputTest, KeysComeInOrderWithTheirRepeatCounts) {
  ConsoleKeys keys(input_, {});
  write({key_record(true, 'A', L'a', 3), key_record(false, 'A', L'a'),
         key_record(true, VK_SHIFT, 0, 1, SHIFT_PRESSED), key_record(true, VK_F1, 0),
         key_record(true, VK_ESCAPE, 0)});
  EXPECT_EQ(waited(keys, 5), (std::vector<Text>{"a", "a", "a", key::extended(key::kF1), "\x1b"}));
  EXPECT_EQ(keys.poll(), std::nullopt);
}

TEST_F(ConsoleInputTest, PollDoesNotWait) {
  ConsoleKeys keys(input_, {});
  EXPECT_EQ(keys.poll(), std::nullopt);
  write({key_record(true, 'Q', L'q')});
  std::optional<KeyRead> read = keys.poll();
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->key, "q");
}

TEST_F(ConsoleInputTest, BreakKeysFromTheHandlerKeepTheirPlace) {
  ConsoleKeys keys(input_, {});
  write({key_record(true, 'X', L'x')});
  EXPECT_EQ(handle_console_control(CTRL_C_EVENT), 1);
  EXPECT_EQ(handle_console_control(CTRL_BREAK_EVENT), 1);
  EXPECT_EQ(waited(keys, 3), (std::vector<Text>{"x", "\x03", key::extended(key::kCtrlBreak)}));
  EXPECT_EQ(pending_interrupt(), 0);
}

TEST_F(ConsoleInputTest, WaitBlocksUntilAKeyComes) {
  ConsoleKeys keys(input_, {});
  std::thread typist([this] {
    Sleep(100);
    write({key_record(true, VK_RETURN, L'\r')});
  });
  EXPECT_EQ(keys.wait().key, "\r");
  typist.join();
}

TEST_F(ConsoleInputTest, WindowSizeEventCallsOnResize) {
  int resized = 0;
  ConsoleKeys keys(input_, [&resized] { ++resized; });
  INPUT_RECORD size{};
  size.EventType = WINDOW_BUFFER_SIZE_EVENT;
  size.Event.WindowBufferSizeEvent.dwSize = {100, 30};
  write({size});
  EXPECT_EQ(keys.poll(), std::nullopt);
  EXPECT_EQ(resized, 1);
}

TEST_F(ConsoleInputTest, DiscardDropsTypedAndQueuedKeys) {
  ConsoleKeys keys(input_, {});
  write({key_record(true, 'A', L'a', 2)});
  (void)handle_console_control(CTRL_C_EVENT);
  keys.discard_typeahead();
  EXPECT_EQ(keys.poll(), std::nullopt);
}

TEST_F(ConsoleInputTest, InputModeIsSetForTheRunAndPutBack) {
  DWORD before = 0;
  ASSERT_TRUE(GetConsoleMode(input_, &before));
  {
    ConsoleKeys keys(input_, {});
    DWORD during = 0;
    ASSERT_TRUE(GetConsoleMode(input_, &during));
    EXPECT_EQ(during & (ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT), 0u);
    EXPECT_NE(during & ENABLE_WINDOW_INPUT, 0u);
    keys.restore();
    DWORD after = 0;
    ASSERT_TRUE(GetConsoleMode(input_, &after));
    EXPECT_EQ(after, before);
  }
  DWORD at_end = 0;
  ASSERT_TRUE(GetConsoleMode(input_, &at_end));
  EXPECT_EQ(at_end, before);
}

// The close event holds its thread (the handler's) while main cleans up; the wait ends with
// the hang-up.
TEST_F(ConsoleInputTest, CloseEventEndsABlockedWait) {
  ConsoleKeys keys(input_, {});
  std::thread system_thread([] { (void)handle_console_control(CTRL_CLOSE_EVENT); });
  try {
    (void)keys.wait();
    ADD_FAILURE() << "the wait returned a key";
  } catch (const Interrupted& interrupted) {
    EXPECT_EQ(interrupted.signal, 1);
  }
  system_thread.join();
}

TEST(ConsoleControlTest, WithoutAKeySourceCtrlCIsAnInterrupt) {
  want_break_keys(false);
  EXPECT_EQ(handle_console_control(CTRL_C_EVENT), 1);
  EXPECT_EQ(pending_interrupt(), SIGINT);
  EXPECT_EQ(take_break_key(), std::nullopt);
  EXPECT_EQ(WaitForSingleObject(control_wake_event(), 0), WAIT_OBJECT_0);
}

TEST(ConsoleControlTest, LogoffIsATerminatingEvent) {
  EXPECT_EQ(handle_console_control(CTRL_LOGOFF_EVENT), 1);
  EXPECT_EQ(pending_interrupt(), SIGTERM);
}

TEST(ConsoleControlTest, OtherEventsAreLeftToTheSystem) {
  EXPECT_EQ(handle_console_control(0x1234), 0);
  EXPECT_EQ(pending_interrupt(), 0);
}

// Redirected input: a read blocked on main's thread is woken by a break, as an interrupted read.
TEST(ConsoleControlTest, ABreakWakesABlockedReadOfRedirectedInput) {
  install_interrupt_handlers();
  HANDLE read_end = nullptr, write_end = nullptr;
  ASSERT_TRUE(CreatePipe(&read_end, &write_end, nullptr, 0));
  HandleInput input(read_end);
  std::thread system_thread([] {
    Sleep(100);
    (void)handle_console_control(CTRL_C_EVENT);
  });
  char byte = 0;
  EXPECT_EQ(input.read(&byte, 1), -EINTR);
  system_thread.join();
  EXPECT_EQ(pending_interrupt(), SIGINT);
  EXPECT_THROW((void)input.wait(-1), Interrupted);
  CloseHandle(write_end);
  CloseHandle(read_end);
}

// A break and a close while main is inside a file operation of its own (here a read of a pipe
// that blocks, as a write to a slow stick may): the operation is left to finish, with its
// bytes, so a break can never make a write of the repair fail.
TEST(ConsoleControlTest, ABreakOrACloseNeverCancelsMainsOwnFileOperations) {
  install_interrupt_handlers();
  HANDLE read_end = nullptr, write_end = nullptr;
  ASSERT_TRUE(CreatePipe(&read_end, &write_end, nullptr, 0));
  std::thread system_thread([write_end] {
    Sleep(100);
    (void)handle_console_control(CTRL_BREAK_EVENT);
    // The close holds its thread a few seconds, as the system's would be held.
    std::thread([] { (void)handle_console_control(CTRL_CLOSE_EVENT); }).detach();
    Sleep(300);
    DWORD written = 0;
    WriteFile(write_end, "x", 1, &written, nullptr);
  });
  char byte = 0;
  DWORD got = 0;
  const BOOL read = ReadFile(read_end, &byte, 1, &got, nullptr);
  const DWORD error = read ? 0 : GetLastError();
  system_thread.join();
  EXPECT_TRUE(read) << "Windows error " << error;
  EXPECT_EQ(got, 1u);
  EXPECT_EQ(byte, 'x');
  EXPECT_EQ(pending_interrupt(), SIGINT);
  CloseHandle(write_end);
  CloseHandle(read_end);
}

// Main takes the break keys and waits on the wake-up event as the key source does, while
// another thread queues keys at random moments and, at a random one, notes an interrupt
// instead: every key and the interrupt must wake the wait (a wake-up lost between main's check
// and its reset of the event would leave it waiting on).
TEST(ConsoleControlTest, NoWakeUpIsLostWhileAnotherThreadQueuesKeysAndInterrupts) {
  constexpr int kKeys = 20000;
  std::mt19937 random(20251226);
  const int interrupt_after = std::uniform_int_distribution<int>(kKeys / 2, kKeys)(random);
  want_break_keys(true);
  std::thread system_thread([&random, interrupt_after] {
    std::mt19937 pauses(random());
    for (int i = 0; i < interrupt_after; ++i) {
      if (pauses() % 64 == 0) Sleep(pauses() % 2);
      (void)handle_console_control(i % 2 == 0 ? CTRL_C_EVENT : CTRL_BREAK_EVENT);
    }
    want_break_keys(false);
    (void)handle_console_control(CTRL_C_EVENT);
  });
  int taken = 0;
  int lost = 0;
  for (;;) {
    if (take_break_key().has_value()) {
      ++taken;
      continue;
    }
    if (pending_interrupt() != 0) break;
    if (WaitForSingleObject(control_wake_event(), 10000) == WAIT_TIMEOUT) {
      ++lost;
      break;
    }
  }
  system_thread.join();
  EXPECT_EQ(lost, 0) << "a wake-up was lost after " << taken << " keys";
  EXPECT_EQ(pending_interrupt(), SIGINT);
  // Once the run must end the event stays set, for every later wait.
  EXPECT_EQ(take_break_key(), std::nullopt);
  EXPECT_EQ(WaitForSingleObject(control_wake_event(), 0), WAIT_OBJECT_0);
}

// An input that is not a console's (here a pipe) is refused before any mode is set or any
// break key taken, with the system's error number in the words: the run never goes on in a
// mode that was not set.
TEST(ConsoleKeysRefusalTest, AnInputThatIsNotAConsoleIsRefusedWithTheErrorNumber) {
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  ASSERT_TRUE(CreatePipe(&read_end, &write_end, nullptr, 0));
  try {
    ConsoleKeys keys(read_end, {});
    ADD_FAILURE() << "a pipe was taken for the console's input";
  } catch (const TerminalUnusable& refused) {
    EXPECT_NE(std::string(refused.what()).find("Windows error "), std::string::npos)
        << refused.what();
  }
  // No key source took the break keys: Ctrl-C is an interrupt.
  (void)handle_console_control(CTRL_C_EVENT);
  EXPECT_EQ(pending_interrupt(), SIGINT);
  CloseHandle(read_end);
  CloseHandle(write_end);
}

}  // namespace
}  // namespace vornel
