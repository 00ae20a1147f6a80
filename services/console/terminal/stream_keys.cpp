// Reading a redirected standard input in blocks, one key byte or one line at a time.
#include "services/console/terminal/stream_keys.h"

#include <unistd.h>

#include <cerrno>

#include "services/console/terminal/input_wait.h"
#include "services/runtime/interrupts.h"

namespace vornel {
namespace {

// Serves a descriptor as single keys or whole lines from one buffer: fill appends a block,
// next_byte hands it out, and the readers ask for more once it is used up. Reads by key and by
// line can be mixed, since both move the same position. The end is remembered and reported after
// the last buffered byte.
constexpr std::size_t kReadSize = 4096;

}  // namespace

StreamKeys::StreamKeys(int fd) : fd_(fd) {}

std::optional<KeyRead> StreamKeys::poll() {
  throw_if_interrupted();
  std::optional<char> byte = next_byte();
  if (!byte && !ended_ && fill(false)) byte = next_byte();
  if (byte) return KeyRead{.end_of_input = false, .key = Text(1, *byte)};
  if (ended_) return KeyRead{.end_of_input = true, .key = {}};
  return std::nullopt;
}

KeyRead StreamKeys::wait() {
  for (;;) {
    if (std::optional<char> byte = next_byte()) {
      return KeyRead{.end_of_input = false, .key = Text(1, *byte)};
    }
    if (ended_) return KeyRead{.end_of_input = true, .key = {}};
    fill(true);
  }
}

std::optional<Text> StreamKeys::read_line_bytes() {
  Text line;
  for (;;) {
    std::optional<char> byte = next_byte();
    if (!byte) {
      // A last line without a line end is still returned; the call after it gives nothing.
      if (ended_) return line.empty() ? std::nullopt : std::optional<Text>(line);
      fill(true);
      continue;
    }
    if (*byte == '\n') return line;
    if (*byte == '\r') {
      // The LF may not have been read yet, so next_byte skips it later: "A\r\nB" gives "A", then
      // "B".
      after_carriage_return_ = true;
      return line;
    }
    line.push_back(*byte);
  }
}

std::optional<char> StreamKeys::next_byte() {
  while (next_ < buffer_.size()) {
    char byte = buffer_[next_++];
    bool belongs_to_line_end = after_carriage_return_ && byte == '\n';
    after_carriage_return_ = false;
    if (!belongs_to_line_end) return byte;
  }
  buffer_.clear();
  next_ = 0;
  return std::nullopt;
}

bool StreamKeys::fill(bool wait) {
  InputReady ready = wait_for_input(fd_, wait ? -1 : 0);
  // A hangup goes on to the read, which fetches what is left or finds the end.
  if (!wait && !ready.input && !ready.hangup) return false;
  char block[kReadSize];
  for (;;) {
    ssize_t got = ::read(fd_, block, sizeof block);
    if (got > 0) {
      buffer_.append(block, static_cast<std::size_t>(got));
      return true;
    }
    if (got < 0 && errno == EINTR) {
      throw_if_interrupted();
      continue;
    }
    if (got < 0 && errno == EAGAIN) return false;
    // The end of the input, or input that can no longer be read: either way no more keys.
    ended_ = true;
    return false;
  }
}

}  // namespace vornel
