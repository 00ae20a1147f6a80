// The signal flags, set by the platform's handlers and read by the run.
#include "services/runtime/interrupts.h"

#include <atomic>

#include "services/runtime/run_error.h"

namespace vornel {

// Set by a signal handler on POSIX and by the console control handler's own thread on Windows:
// atomics, lock-free, so both a handler and another thread may set them and main sees it.
std::atomic<int> signal_flags::terminating{0};
std::atomic<bool> signal_flags::stop_requested{false};

namespace {

std::atomic<bool> g_resized{false};
std::atomic<bool> g_continued{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);
void (*g_stop_action)() = nullptr;

}  // namespace

void note_terminating_signal(int signal) {
  int none = 0;
  signal_flags::terminating.compare_exchange_strong(none, signal);
}

void note_resize() {
  g_resized.store(true);
}

void note_continued() {
  g_continued.store(true);
}

void note_stop_request() {
  signal_flags::stop_requested.store(true);
}

bool take_continued() {
  return g_continued.exchange(false);
}

void set_stop_action(void (*action)()) {
  g_stop_action = action;
}

void take_stop_request() {
  if (!signal_flags::stop_requested.exchange(false)) return;
  if (g_stop_action != nullptr) g_stop_action();
}

void throw_interrupted(int signal) {
  throw Interrupted{signal};
}

bool take_resize() {
  return g_resized.exchange(false);
}

}  // namespace vornel
