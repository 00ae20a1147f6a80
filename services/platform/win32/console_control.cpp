// The console control handler, its queue of break keys and its wake-up event.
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
// How long the handler of a close or shutdown holds the process for main to clean up; the
// system gives a console process about five seconds.
constexpr DWORD kCleanupWaitMs = 4500;
// A blocked read of redirected input cannot see the wake-up event: it is cancelled, again and
// again for a short while, in case main was not yet inside it.
constexpr int kCancelTries = 50;
constexpr DWORD kCancelPauseMs = 20;

std::mutex g_lock;
std::deque<Text> g_break_keys;
bool g_break_keys_wanted = false;
HANDLE g_wake = nullptr;         // manual reset: set while keys are queued or the run must end
HANDLE g_main_thread = nullptr;  // for cancelling its blocked reads

HANDLE wake_event() {
  static HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  return event;
}

void cancel_blocked_read() {
  if (g_main_thread == nullptr) return;
  for (int i = 0; i < kCancelTries; ++i) {
    if (CancelSynchronousIo(g_main_thread)) return;
    Sleep(kCancelPauseMs);
  }
}

// Ctrl-C or Ctrl-Break: a key for the key source, or an interrupt when there is none.
void break_key(Text key, int signal) {
  {
    std::lock_guard<std::mutex> hold(g_lock);
    if (g_break_keys_wanted) {
      g_break_keys.push_back(std::move(key));
      SetEvent(g_wake);
      return;
    }
  }
  note_terminating_signal(signal);
  SetEvent(g_wake);
  cancel_blocked_read();
}

// Closing, logging off, shutting down: the run ends; the process lives until main ends it.
void terminating(int signal) {
  note_terminating_signal(signal);
  SetEvent(g_wake);
  cancel_blocked_read();
  Sleep(kCleanupWaitMs);
}

BOOL WINAPI on_control_event(DWORD type) {
  return handle_console_control(type) != 0 ? TRUE : FALSE;
}

}  // namespace

int handle_console_control(unsigned long control_type) {
  g_wake = wake_event();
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
  g_wake = wake_event();
  if (g_main_thread == nullptr) {
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &g_main_thread, 0,
                    FALSE, DUPLICATE_SAME_ACCESS);
  }
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  SetConsoleCtrlHandler(on_control_event, TRUE);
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
