// The signal handlers, their wake-up pipe, and the stop of job control.
#include "services/platform/posix/signal_handlers.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "services/runtime/interrupts.h"

namespace vornel {

static_assert(kHangupSignal == SIGHUP && kInterruptSignal == SIGINT && kTerminateSignal == SIGTERM,
              "the portable signal numbers are the POSIX ones");

namespace {

int g_wake_pipe[2] = {-1, -1};

std::function<void()> g_release_terminal;
std::function<void()> g_retake_terminal;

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

extern "C" void on_stop_signal(int) {
  int saved = errno;
  note_stop_request();
  wake();
  errno = saved;
}

extern "C" void on_continue_signal(int) {
  int saved = errno;
  note_continued();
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

// The stop itself: the terminal put back, the process stopped by the default action of
// SIGTSTP, and on continuing the terminal taken again. In a process group that no shell
// controls the system drops the stop, and the run simply goes on.
void stop_the_process() {
  if (g_release_terminal) g_release_terminal();
  catch_signal(SIGTSTP, SIG_DFL);
  sigset_t unblock;
  sigemptyset(&unblock);
  sigaddset(&unblock, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &unblock, nullptr);
  raise(SIGTSTP);
  catch_signal(SIGTSTP, on_stop_signal);
  if (g_retake_terminal) g_retake_terminal();
}

}  // namespace

void install_interrupt_handlers() {
  if (g_wake_pipe[0] < 0 && pipe2(g_wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    g_wake_pipe[0] = g_wake_pipe[1] = -1;
  }
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) catch_signal(signal, on_terminating_signal);
  catch_signal(SIGWINCH, on_resize_signal);
  // Job control is taken over only where curses would otherwise take it over.
  if (isatty(1) == 1) {
    catch_signal(SIGTSTP, on_stop_signal);
    catch_signal(SIGCONT, on_continue_signal);
    set_stop_action(stop_the_process);
  }
  ignore_write_signals();
}

void ignore_write_signals() {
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

void hold_terminal_across_stops(std::function<void()> release, std::function<void()> retake) {
  g_release_terminal = std::move(release);
  g_retake_terminal = std::move(retake);
}

}  // namespace vornel
