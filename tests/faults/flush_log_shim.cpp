// Preloaded into the real program by the flush test: every fdatasync and fsync is noted, with
// the path of the file it flushes, in the file that VORNEL_FLUSH_LOG names, one line a call
// ("fdatasync /tmp/x/NOTES2.DAT 0"), before the real call is made and its result added.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using Flush = int (*)(int);

Flush real_call(const char* name) {
  Flush found = nullptr;
  void* symbol = dlsym(RTLD_NEXT, name);
  std::memcpy(&found, &symbol, sizeof found);
  return found;
}

int noted_flush(const char* name, Flush real, int fd) {
  int result = real != nullptr ? real(fd) : (errno = ENOSYS, -1);
  int saved = errno;
  const char* log = std::getenv("VORNEL_FLUSH_LOG");
  if (log != nullptr) {
    char link[64];
    char path[4096] = "?";
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t length = readlink(link, path, sizeof path - 1);
    if (length >= 0) path[length] = '\0';
    char line[4200];
    int size = std::snprintf(line, sizeof line, "%s %s %d\n", name, path, result);
    int out = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (out >= 0) {
      [[maybe_unused]] ssize_t written = write(out, line, static_cast<std::size_t>(size));
      close(out);
    }
  }
  errno = saved;
  return result;
}

}  // namespace

extern "C" int fdatasync(int fd) {
  static Flush real = real_call("fdatasync");
  return noted_flush("fdatasync", real, fd);
}

extern "C" int fsync(int fd) {
  static Flush real = real_call("fsync");
  return noted_flush("fsync", real, fd);
}
