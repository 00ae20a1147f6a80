// The signal handlers and their wake-up pipe.
#include "services/platform/posix/signal_handlers.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <initializer_list>

#include "services/runtime/interrupts.h"

namespace vornel {

static_assert(kHangupSignal == SIGHUP && kInterruptSignal == SIGINT && kTerminateSignal == SIGTERM,
              "the portable signal numbers are the POSIX ones");

namespace {

int g_wake_pipe[2] = {-1, -1};

void wake() {
  if (g_wake_pipe[1] >= 0) {
    char byte = 1;
    [[maybe_unused]] auto n = write(g_wake_pipe[1], &byte, 1);
  }
}

extern "C" void on_terminating_signal(int signal) {
  int saved = errno;
  note_terminating_signal(signal);
  wake();
  errno = saved;
}

extern "C" void on_resize_signal(int) {
  int saved = errno;
  note_resize();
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
