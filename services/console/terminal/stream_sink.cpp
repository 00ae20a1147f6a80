// Buffered writes of the printed bytes to a redirected standard output.
#include "services/console/terminal/stream_sink.h"

#include "services/console/terminal/input_wait.h"

namespace vornel {
namespace {

// Thousands of prints cost a few writes; a pipe reader still sees output at every key wait.
constexpr std::size_t kWriteAt = 4096;

}  // namespace

StreamSink::StreamSink(int fd) : fd_(fd) {}

StreamSink::~StreamSink() {
  write_out();
}

void StreamSink::text_printed(std::string_view bytes) {
  buffer_.append(bytes);
  if (buffer_.size() >= kWriteAt) write_out();
}

void StreamSink::line_ended() {
  text_printed("\r\n");
}

void StreamSink::write_out() {
  // A reader that has gone away (EPIPE) or a full disk must not end the run: the program's
  // files matter more than its messages.
  if (!broken_ && !buffer_.empty()) broken_ = !write_all(fd_, buffer_.data(), buffer_.size());
  buffer_.clear();
}

}  // namespace vornel
