// A stream buffer that takes UTF-8 text and writes it in what its handle takes: UTF-16 for the
// console, UTF-8 for a file, code page 437 bytes for a pipe, each line ending in CR LF; and UTF-8
// host text written to the console as UTF-16, or as bytes to a redirection.
#include "services/platform/win32/console_text_stream.h"

#include <windows.h>

#include <optional>
#include <streambuf>
#include <string>

#include "services/charset/utf16.h"
#include "services/platform/win32/console_text.h"
#include "services/platform/win32/standard_handles.h"

namespace vornel {
namespace {

enum class OutputKind { kConsole, kUtf8File, kCodePageBytes };

OutputKind output_kind_of(void* handle) {
  if (is_console(handle)) return OutputKind::kConsole;
  return redirected_output_charset(handle).passes_bytes() ? OutputKind::kCodePageBytes
                                                          : OutputKind::kUtf8File;
}

class ConsoleTextBuffer final : public std::streambuf {
 public:
  explicit ConsoleTextBuffer(void* handle) : handle_(handle), kind_(output_kind_of(handle)) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    pending_.push_back(traits_type::to_char_type(c));
    if (pending_.size() >= kFlushAt && !write_pending(false)) return traits_type::eof();
    return c;
  }
  std::streamsize xsputn(const char* bytes, std::streamsize count) override {
    pending_.append(bytes, static_cast<std::size_t>(count));
    if (pending_.size() >= kFlushAt && !write_pending(false)) return 0;
    return count;
  }
  int sync() override { return write_pending(true) ? 0 : -1; }

 private:
  // Writes the characters pending; a character cut short at the end waits for the rest of
  // its bytes unless `whole`, as at a flush.
  bool write_pending(bool whole) {
    if (pending_.empty()) return true;
    const ConsoleCharacters read = console_characters_of(pending_, whole);
    pending_.erase(0, read.bytes_read);
    if (handle_ == nullptr) return false;
    // Lines end as in every Windows text file, redirected or on the console.
    const std::u32string characters = with_windows_line_ends(read.characters, last_written_);
    if (!characters.empty()) last_written_ = characters.back();
    switch (kind_) {
      case OutputKind::kConsole: {
        const std::wstring units = console_units_of(characters);
        DWORD done = 0;
        return WriteConsoleW(handle_, units.data(), static_cast<DWORD>(units.size()), &done,
                             nullptr) != 0;
      }
      case OutputKind::kUtf8File:
        return HandleOutput(handle_).write_all(file_text_of(characters));
      case OutputKind::kCodePageBytes:
        return HandleOutput(handle_).write_all(code_page_bytes_of(characters));
    }
    return false;
  }

  static constexpr std::size_t kFlushAt = 4096;
  void* handle_;
  OutputKind kind_;
  std::string pending_;
  char32_t last_written_ = 0;  // the character written last, for a line end split in two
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

bool write_host_text(StandardStream stream, std::string_view utf8) {
  void* handle = standard_handle(stream);
  if (handle == nullptr) return false;
  const std::optional<std::wstring> wide = utf16_of_utf8(utf8);
  if (wide && is_console(handle)) {
    DWORD written = 0;
    return WriteConsoleW(handle, wide->data(), static_cast<DWORD>(wide->size()), &written,
                         nullptr) != 0;
  }
  return HandleOutput(handle).write_all(utf8);
}

}  // namespace vornel
