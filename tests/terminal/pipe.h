// A pipe for tests that stand it in for standard input or output.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace vornel::testing {

struct Pipe {
  int read_end = -1;
  int write_end = -1;

  Pipe() {
    int fds[2];
    if (pipe(fds) == 0) {
      read_end = fds[0];
      write_end = fds[1];
    }
  }
  ~Pipe() {
    close_read();
    close_write();
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  void write_text(const std::string& text) const {
    [[maybe_unused]] auto n = ::write(write_end, text.data(), text.size());
  }
  // What has arrived so far, without waiting.
  std::string read_available() const {
    int flags = fcntl(read_end, F_GETFL);
    fcntl(read_end, F_SETFL, flags | O_NONBLOCK);
    std::string text;
    char block[8192];
    for (ssize_t got; (got = ::read(read_end, block, sizeof block)) > 0;) text.append(block, got);
    fcntl(read_end, F_SETFL, flags);
    return text;
  }
  void close_read() {
    if (read_end >= 0) close(read_end);
    read_end = -1;
  }
  void close_write() {
    if (write_end >= 0) close(write_end);
    write_end = -1;
  }
};

}  // namespace vornel::testing
