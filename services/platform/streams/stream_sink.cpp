// Buffered writes of the printed bytes, in the locale's character set, to a redirected
// standard output.
#include "services/platform/streams/stream_sink.h"

#include <algorithm>
#include <utility>

#include "services/charset/cp437.h"

namespace vornel {
namespace {

// Thousands of prints cost a few writes; a pipe reader still sees output at every key wait.
constexpr std::size_t kWriteAt = 4096;

}  // namespace

PrintedGlyphs::PrintedGlyphs(const HostCharset& charset) : passes_bytes_(charset.passes_bytes()) {
  if (passes_bytes_) return;
  for (std::size_t byte = 0; byte < host_bytes_.size(); ++byte) {
    char32_t glyph = cp437_to_unicode(static_cast<std::uint8_t>(byte));
    host_bytes_[byte] = charset.encode(glyph).value_or("?");
    kept_as_is_[byte] = host_bytes_[byte] == std::string(1, static_cast<char>(byte));
  }
}

void PrintedGlyphs::append(std::string_view cp437, std::string& host) const {
  if (passes_bytes_) {
    host.append(cp437);
    return;
  }
  auto kept = [this](char byte) { return kept_as_is_[static_cast<unsigned char>(byte)]; };
  auto next = cp437.begin();
  while (next != cp437.end()) {
    auto run_end = std::find_if_not(next, cp437.end(), kept);
    host.append(next, run_end);
    if (run_end == cp437.end()) break;
    host += host_bytes_[static_cast<unsigned char>(*run_end)];
    next = run_end + 1;
  }
}

StreamSink::StreamSink(std::unique_ptr<ByteOutput> output, const HostCharset& charset)
    : output_(std::move(output)), glyphs_(charset) {}

StreamSink::~StreamSink() {
  write_out();
}

void StreamSink::text_printed(std::string_view bytes) {
  glyphs_.append(bytes, buffer_);
  if (buffer_.size() >= kWriteAt) write_out();
}

// The line end is CR LF in every character set, never the glyphs of bytes 13 and 10.
void StreamSink::line_ended() {
  buffer_ += "\r\n";
  if (buffer_.size() >= kWriteAt) write_out();
}

void StreamSink::write_out() {
  // A reader that has gone away (EPIPE) or a full disk must not end the run: the program's
  // files matter more than its messages.
  if (!broken_ && !buffer_.empty()) broken_ = !output_->write_all(buffer_);
  buffer_.clear();
}

}  // namespace vornel
