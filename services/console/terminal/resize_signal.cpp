// The SIGWINCH flag and its self-pipe.
#include "services/console/terminal/resize_signal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace vornel {
namespace {

// The signal handler sets a flag and writes a byte to a pipe, so that a poll on the read end wakes
// up and take_resize then reports the change. All of this state is shared by the whole process.
volatile std::sig_atomic_t g_resized = 0;
int g_pipe[2] = {-1, -1};
struct sigaction g_previous {};
bool g_installed = false;

extern "C" void on_resize_signal(int) {
  int saved = errno;
  g_resized = 1;
  char byte = 1;
  // When the pipe is full the write fails at once and nothing is lost, as the read end is already
  // readable.
  [[maybe_unused]] auto n = write(g_pipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

int install_resize_signal() {
  if (g_installed) return g_pipe[0];
  if (pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return g_pipe[0] = g_pipe[1] = -1;
  struct sigaction action {};
  action.sa_handler = on_resize_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &action, &g_previous);
  g_installed = true;
  return g_pipe[0];
}

void remove_resize_signal() {
  if (!g_installed) return;
  // The handler goes first, so that it can't write to a closed descriptor.
  sigaction(SIGWINCH, &g_previous, nullptr);
  g_installed = false;
  close(g_pipe[0]);
  close(g_pipe[1]);
  g_pipe[0] = g_pipe[1] = -1;
}

bool take_resize() {
  if (g_resized == 0) return false;
  g_resized = 0;
  return true;
}

}  // namespace vornel
