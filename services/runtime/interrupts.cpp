// The signal flags, set by the platform's handlers and read by the run.
#include "services/runtime/interrupts.h"

#include <csignal>

#include "services/runtime/run_error.h"

namespace vornel {

namespace {

volatile std::sig_atomic_t g_signal = 0;
volatile std::sig_atomic_t g_resized = 0;
volatile std::sig_atomic_t g_continued = 0;
volatile std::sig_atomic_t g_stop_requested = 0;
void (*g_stop_action)() = nullptr;

}  // namespace

void note_terminating_signal(int signal) {
  if (g_signal == 0) g_signal = signal;
}

void note_resize() {
  g_resized = 1;
}

void note_continued() {
  g_continued = 1;
}

void note_stop_request() {
  g_stop_requested = 1;
}

bool take_continued() {
  if (g_continued == 0) return false;
  g_continued = 0;
  return true;
}

void set_stop_action(void (*action)()) {
  g_stop_action = action;
}

bool stop_requested() {
  return g_stop_requested != 0;
}

void honour_stop_request() {
  if (g_stop_requested == 0) return;
  g_stop_requested = 0;
  if (g_stop_action != nullptr) g_stop_action();
}

int pending_interrupt() {
  return g_signal;
}

void throw_if_interrupted() {
  if (g_signal != 0) throw Interrupted{g_signal};
}

bool take_resize() {
  if (g_resized == 0) return false;
  g_resized = 0;
  return true;
}

}  // namespace vornel
