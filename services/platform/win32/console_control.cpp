// The console control handler, its queue of break keys and its wake-up event.
//
// The handler runs on a thread the system starts for each event, beside main. Noting an
// interrupt, queuing a key and setting the wake-up event happen under one lock, and so do the
// check that nothing is pending and the reset of the event: a wait that begins after a reset
// is always woken by whatever comes after it. No I/O of another thread is ever cancelled: a
// read of redirected input runs on a thread of its own and waits on the event beside it
// (services/platform/win32/handle_input.h), so a break cannot make a write of the repair fail.
#include "services/platform/win32/console_control.h"

#include <windows.h>

#include <csignal>
#include <cstdio>
#include <deque>
#include <mutex>

#include "services/model/key_codes.h"
#include "services/runtime/interrupts.h"

namespace vornel {
namespace {

// The numbers the run ends with: closing the window is a hang-up, as on a Linux terminal.
constexpr int kHangUp = 1;
constexpr int kTerminate = SIGTERM;
// How long the handler of a close holds the process for main to clean up: the system ends a
// console process about five seconds after its window was closed, whatever the handler does.
constexpr DWORD kCleanupWaitMs = 4500;

std::mutex g_lock;
std::deque<Text> g_break_keys;
bool g_break_keys_wanted = false;

// Manual reset: set while keys are queued or the run must end. Made on first use; when the
// system cannot make it, the program cannot wait for keys safely and says so.
HANDLE wake_event() {
  static const HANDLE event = [] {
    HANDLE made = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (made == nullptr) {
      std::fprintf(stderr, "vornel10: no wake-up event for the console (Windows error %lu)\r\n",
                   GetLastError());
      std::fflush(stderr);
      ExitProcess(1);
    }
    return made;
  }();
  return event;
}

void note_and_wake(int signal) {
  std::lock_guard<std::mutex> hold(g_lock);
  note_terminating_signal(signal);
  SetEvent(wake_event());
}

// Ctrl-C or Ctrl-Break: a key for the key source, or an interrupt when there is none.
void break_key(Text key, int signal) {
  std::lock_guard<std::mutex> hold(g_lock);
  if (g_break_keys_wanted) {
    g_break_keys.push_back(std::move(key));
  } else {
    note_terminating_signal(signal);
  }
  SetEvent(wake_event());
}

// Closing, logging off, shutting down: the run ends; the process lives until main ends it, or
// until the system does.
void terminating(int signal) {
  note_and_wake(signal);
  Sleep(kCleanupWaitMs);
}

BOOL WINAPI on_control_event(DWORD type) {
  return handle_console_control(type) != 0 ? TRUE : FALSE;
}

}  // namespace

int handle_console_control(unsigned long control_type) {
  switch (control_type) {
    case CTRL_C_EVENT:
      break_key(Text(1, static_cast<char>(key::kCtrlC)), SIGINT);
      return 1;
    case CTRL_BREAK_EVENT:
      break_key(key::extended(key::kCtrlBreak), SIGINT);
      return 1;
    case CTRL_CLOSE_EVENT:
      terminating(kHangUp);
      return 1;
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      terminating(kTerminate);
      return 1;
    default:
      return 0;
  }
}

void install_interrupt_handlers() {
  (void)wake_event();
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  // Without the handler Ctrl-C would end the process at once, in the middle of a write: the
  // run does not start.
  if (SetConsoleCtrlHandler(on_control_event, TRUE) == 0) {
    std::fprintf(stderr, "vornel10: cannot take the console's Ctrl-C (Windows error %lu)\r\n",
                 GetLastError());
    std::fflush(stderr);
    ExitProcess(1);
  }
}

void die_of_signal(int signal) {
  std::fflush(nullptr);
  ExitProcess(static_cast<UINT>(128 + signal));
}

void want_break_keys(bool wanted) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_break_keys_wanted = wanted;
  if (!wanted) g_break_keys.clear();
}

void* control_wake_event() {
  return wake_event();
}

std::optional<Text> take_break_key() {
  std::lock_guard<std::mutex> hold(g_lock);
  if (g_break_keys.empty()) {
    // Left set only while the run must end, so that every later wait wakes at once.
    if (pending_interrupt() == 0) ResetEvent(wake_event());
    return std::nullopt;
  }
  Text key = std::move(g_break_keys.front());
  g_break_keys.pop_front();
  return key;
}

void discard_break_keys() {
  std::lock_guard<std::mutex> hold(g_lock);
  g_break_keys.clear();
}

}  // namespace vornel
