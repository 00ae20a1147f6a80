// The signal flags, set by the platform's handlers and read by the run.
#include "services/runtime/interrupts.h"

#include <csignal>

#include "services/runtime/run_error.h"

namespace vornel {

namespace {

volatile std::sig_atomic_t g_signal = 0;
volatile std::sig_atomic_t g_resized = 0;

}  // namespace

void note_terminating_signal(int signal) {
  if (g_signal == 0) g_signal = signal;
}

void note_resize() {
  g_resized = 1;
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
