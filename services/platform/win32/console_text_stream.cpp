// A stream buffer that turns code page 437 bytes into UTF-16 for the console.
#include "services/platform/win32/console_text_stream.h"

#include <windows.h>

#include <cstdint>
#include <streambuf>
#include <string>

#include "services/charset/utf16.h"
#include "services/model/drawn_cells.h"
#include "services/platform/win32/handle_output.h"
#include "services/platform/win32/redirected_charset.h"

namespace vornel {
namespace {

// The UTF-16 text of code page 437 bytes; the line ends and tabs stay what they are.
std::wstring console_text_of(const std::string& bytes) {
  std::wstring text;
  text.reserve(bytes.size());
  for (char byte : bytes) {
    if (byte == '\n' || byte == '\r' || byte == '\t') {
      text.push_back(static_cast<wchar_t>(byte));
    } else {
      text.push_back(static_cast<wchar_t>(glyph_unit(static_cast<std::uint8_t>(byte))));
    }
  }
  return text;
}

class ConsoleTextBuffer final : public std::streambuf {
 public:
  explicit ConsoleTextBuffer(void* handle)
      : handle_(handle),
        console_(is_console(handle)),
        utf8_(!console_ && !redirected_output_charset(handle).passes_bytes()) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    pending_.push_back(traits_type::to_char_type(c));
    if (pending_.size() >= kFlushAt && sync() != 0) return traits_type::eof();
    return c;
  }
  std::streamsize xsputn(const char* bytes, std::streamsize count) override {
    pending_.append(bytes, static_cast<std::size_t>(count));
    if (pending_.size() >= kFlushAt && sync() != 0) return 0;
    return count;
  }
  int sync() override {
    if (pending_.empty()) return 0;
    bool written = false;
    if (handle_ != nullptr && console_) {
      const std::wstring text = console_text_of(pending_);
      DWORD done = 0;
      written =
          WriteConsoleW(handle_, text.data(), static_cast<DWORD>(text.size()), &done, nullptr) != 0;
    } else if (handle_ != nullptr && utf8_) {
      const std::string text = utf8_of_utf16(console_text_of(pending_)).value_or(pending_);
      written = HandleOutput(handle_).write_all(text);
    } else if (handle_ != nullptr) {
      written = HandleOutput(handle_).write_all(pending_);
    }
    pending_.clear();
    return written ? 0 : -1;
  }

 private:
  static constexpr std::size_t kFlushAt = 4096;
  void* handle_;
  bool console_;
  bool utf8_;  // redirected into a file: each byte as its letter in UTF-8
  std::string pending_;
};

// Flushed when the process ends normally, as std::cout is.
struct FlushedStream {
  explicit FlushedStream(StandardStream which) : buffer(standard_handle(which)), stream(&buffer) {}
  ~FlushedStream() { stream.flush(); }
  ConsoleTextBuffer buffer;
  std::ostream stream;
};

}  // namespace

std::ostream& console_text_stream(StandardStream stream) {
  static FlushedStream output(StandardStream::kOutput);
  static FlushedStream error(StandardStream::kError);
  return stream == StandardStream::kError ? error.stream : output.stream;
}

}  // namespace vornel
