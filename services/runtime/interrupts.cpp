// Terminating signals caught into a flag and a wake-up pipe.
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
int g_wake_pipe[2] = {-1, -1};

extern "C" void on_terminating_signal(int signal) {
  int saved = errno;
  if (g_signal == 0) g_signal = signal;
  if (g_wake_pipe[1] >= 0) {
    char byte = 1;
    [[maybe_unused]] auto n = write(g_wake_pipe[1], &byte, 1);
  }
  errno = saved;
}

}  // namespace

void install_interrupt_handlers() {
  if (g_wake_pipe[0] < 0 && pipe2(g_wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    g_wake_pipe[0] = g_wake_pipe[1] = -1;
  }
  struct sigaction action {};
  action.sa_handler = on_terminating_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) sigaction(signal, &action, nullptr);
  // A terminal or pipe that goes away must end the run through the error paths, not kill it.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
  // A file size limit makes a write short (EFBIG) instead of killing the process.
  sigaction(SIGXFSZ, &ignore, nullptr);
}

int pending_interrupt() {
  return g_signal;
}

void throw_if_interrupted() {
  if (g_signal != 0) throw Interrupted{g_signal};
}

int interrupt_wake_fd() {
  return g_wake_pipe[0];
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
