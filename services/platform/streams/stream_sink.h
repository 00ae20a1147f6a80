// The console's output when standard output is not a terminal: the printed bytes and the line
// ends (CR LF) as they happen; clearing, cursor moves and beeps write nothing. The printed
// bytes are code page 437; in a locale with a character set of its own each one is written as
// the character its glyph shows, in that set, so that a transcript reads like the screen.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "services/charset/host_charset.h"
#include "services/console/byte_output.h"
#include "services/console/console_seams.h"

namespace vornel {

// The host's bytes for printed code page 437 bytes. Pure.
class PrintedGlyphs {
 public:
  explicit PrintedGlyphs(const HostCharset& charset);
  // In the C locale the bytes themselves. Otherwise ASCII 32 to 126 stays, and every other
  // byte becomes its glyph's character in the host's set: 128 to 255 their letters and signs,
  // 1 to 31 and 127 their pictures, 0 a blank (as the screen shows it); a glyph that the host's
  // set lacks becomes "?".
  void append(std::string_view cp437, std::string& host) const;

 private:
  bool passes_bytes_;
  std::array<std::string, 256> host_bytes_;
  // The bytes the host's set writes as they are (ASCII 32 to 126 at least): a run of them is
  // appended at once, as the digits of a RIN are.
  std::array<bool, 256> kept_as_is_{};
};

class StreamSink final : public ScreenSink {
 public:
  StreamSink(std::unique_ptr<ByteOutput> output, const HostCharset& charset);
  ~StreamSink() override;
  StreamSink(const StreamSink&) = delete;
  StreamSink& operator=(const StreamSink&) = delete;

  bool is_terminal() const override { return false; }
  void screen_changed(const ScreenModel&, CursorShape) override {}
  void flush(const ScreenModel&, CursorShape) override { write_out(); }
  void text_printed(std::string_view bytes) override;
  void line_ended() override;
  void beep() override {}

  // Writes what is buffered; the end of the run calls it.
  void finish() { write_out(); }

 private:
  void write_out();

  std::unique_ptr<ByteOutput> output_;
  PrintedGlyphs glyphs_;
  std::string buffer_;
  bool broken_ = false;  // a write failed: later output is dropped, the run goes on
};

}  // namespace vornel
