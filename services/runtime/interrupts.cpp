// The program's signals caught into flags and one wake-up pipe.
#include "services/runtime/interrupts.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "services/runtime/run_error.h"

namespace vornel {

namespace {

volatile std::sig_atomic_t g_signal = 0;
volatile std::sig_atomic_t g_resized = 0;
int g_wake_pipe[2] = {-1, -1};

void wake() {
  if (g_wake_pipe[1] >= 0) {
    char byte = 1;
    [[maybe_unused]] auto n = write(g_wake_pipe[1], &byte, 1);
  }
}

extern "C" void on_terminating_signal(int signal) {
  int saved = errno;
  if (g_signal == 0) g_signal = signal;
  wake();
  errno = saved;
}

extern "C" void on_resize_signal(int) {
  int saved = errno;
  g_resized = 1;
  wake();
  errno = saved;
}

void catch_signal(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  sigaction(signal, &action, nullptr);
}

}  // namespace

void install_interrupt_handlers() {
  if (g_wake_pipe[0] < 0 && pipe2(g_wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    g_wake_pipe[0] = g_wake_pipe[1] = -1;
  }
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) catch_signal(signal, on_terminating_signal);
  catch_signal(SIGWINCH, on_resize_signal);
  // A terminal or pipe that goes away must end the run through the error paths, not kill it.
  catch_signal(SIGPIPE, SIG_IGN);
  // A file size limit makes a write short (EFBIG) instead of killing the process.
  catch_signal(SIGXFSZ, SIG_IGN);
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

int signal_wake_fd() {
  return g_wake_pipe[0];
}

void drain_signal_wake() {
  char drained[64];
  while (g_wake_pipe[0] >= 0 && read(g_wake_pipe[0], drained, sizeof drained) > 0) {
  }
}

void die_of_signal(int signal) {
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, signal);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(signal);
  std::_Exit(128 + signal);
}

}  // namespace vornel
