// The console or a redirection, told by GetConsoleMode; the redirected output's bytes as
// written (CR LF line ends, every code page 437 byte unchanged); the redirected input taken a
// line at a time from a pipe, a file and NUL, whole through the reader thread; the character
// set of redirected output.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <cerrno>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "services/charset/host_charset.h"
#include "services/platform/streams/stream_keys.h"
#include "services/platform/streams/stream_sink.h"
#include "services/platform/win32/handle_input.h"
#include "services/platform/win32/standard_handles.h"
#include "tests/win32/console/screen_buffer.h"

namespace vornel {
namespace {

struct Pipe {
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  Pipe() { CreatePipe(&read_end, &write_end, nullptr, 1 << 16); }
  ~Pipe() {
    close_write();
    if (read_end != nullptr) CloseHandle(read_end);
  }
  void close_write() {
    if (write_end != nullptr) CloseHandle(write_end);
    write_end = nullptr;
  }
  void write_text(const std::string& text) const {
    DWORD done = 0;
    WriteFile(write_end, text.data(), static_cast<DWORD>(text.size()), &done, nullptr);
  }
  [[nodiscard]] std::string read_available() const {
    std::string text;
    DWORD waiting = 0;
    while (PeekNamedPipe(read_end, nullptr, 0, nullptr, &waiting, nullptr) != 0 && waiting > 0) {
      std::string block(waiting, '\0');
      DWORD got = 0;
      ReadFile(read_end, block.data(), waiting, &got, nullptr);
      text.append(block, 0, got);
    }
    return text;
  }
};

// A file of the test's own in the temporary folder, removed at the end.
struct TempFile {
  std::wstring path;
  HANDLE handle = INVALID_HANDLE_VALUE;
  explicit TempFile(const std::string& bytes) {
    wchar_t folder[MAX_PATH];
    wchar_t name[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    GetTempFileNameW(folder, L"vnl", 0, name);
    path = name;
    HANDLE out = CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD done = 0;
    WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
    CloseHandle(out);
    handle = CreateFileW(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  }
  ~TempFile() {
    CloseHandle(handle);
    DeleteFileW(path.c_str());
  }
};

const HostCharset kBytes = HostCharset::code_page_bytes();

TEST(ConsoleHandlesTest, OnlyAConsoleCountsAsTheConsole) {
  Pipe pipe;
  TempFile file("x");
  HANDLE nul =
      CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(nul, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(is_console(pipe.read_end));
  EXPECT_FALSE(is_console(pipe.write_end));
  EXPECT_FALSE(is_console(file.handle));
  EXPECT_FALSE(is_console(nul));  // a character device like the console, but not one
  EXPECT_FALSE(is_console(nullptr));
  CloseHandle(nul);
  testing::ScreenBuffer buffer;
  if (!buffer.usable()) GTEST_SKIP() << testing::ScreenBuffer::missing();
  EXPECT_TRUE(is_console(buffer.handle()));
}

TEST(HandleOutputTest, TheStreamGoesOutWithCrLfLineEndsAndEveryByteUnchanged) {
  Pipe pipe;
  StreamSink sink(std::make_unique<HandleOutput>(pipe.write_end), kBytes);
  std::string all_bytes;
  for (int byte = 0; byte < 256; ++byte) all_bytes.push_back(static_cast<char>(byte));
  sink.text_printed(all_bytes);
  sink.line_ended();
  sink.text_printed("a\nb");
  sink.line_ended();
  EXPECT_EQ(pipe.read_available(), "");  // buffered until a flush
  sink.flush(ScreenModel{}, CursorShape::kHidden);
  EXPECT_EQ(pipe.read_available(), all_bytes + "\r\na\nb\r\n");
}

TEST(HandleOutputTest, AReaderThatWentAwayMakesTheWriteFail) {
  Pipe pipe;
  CloseHandle(pipe.read_end);
  pipe.read_end = nullptr;
  HandleOutput output(pipe.write_end);
  EXPECT_FALSE(output.write_all("lost"));
}

TEST(HandleInputTest, APipeGivesOneKeyALineAndTheEndAfterTheWriterCloses) {
  Pipe pipe;
  StreamKeys keys(std::make_unique<HandleInput>(pipe.read_end), kBytes);
  EXPECT_FALSE(keys.poll().has_value());  // nothing written yet: a poll does not wait
  pipe.write_text("yes\r\n\n\xe9t\xe9\rpart");
  EXPECT_EQ(keys.wait().key, "y");
  EXPECT_EQ(keys.wait().key, "\r");  // an empty line is Enter
  EXPECT_EQ(keys.read_line_bytes(), std::optional<Text>("\xe9t\xe9"));
  EXPECT_FALSE(keys.poll().has_value());  // "part" has no line end yet
  pipe.write_text("ial\n");
  pipe.close_write();
  EXPECT_EQ(keys.read_line_bytes(), std::optional<Text>("partial"));
  EXPECT_TRUE(keys.wait().end_of_input);
}

TEST(HandleInputTest, AFileAndNulAreReadToTheirEnd) {
  TempFile file("C:\\PAF\r\nq");
  StreamKeys from_file(std::make_unique<HandleInput>(file.handle), kBytes);
  EXPECT_EQ(from_file.read_line_bytes(), std::optional<Text>("C:\\PAF"));
  EXPECT_EQ(from_file.wait().key, "q");  // a last line without a line end
  EXPECT_TRUE(from_file.wait().end_of_input);

  HANDLE nul = CreateFileW(L"NUL", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  StreamKeys from_nul(std::make_unique<HandleInput>(nul), kBytes);
  EXPECT_TRUE(from_nul.wait().end_of_input);
  CloseHandle(nul);
}

// Redirected output into a file is UTF-8 unless VORNEL10_CODE_PAGE=437 asks for the PC's
// bytes; into a pipe or NUL it is the bytes either way.
TEST(RedirectedCharsetTest, AFileGetsUtf8UnlessTheBytesAreAskedForAndAPipeTheBytes) {
  TempFile file("");
  Pipe pipe;
  HANDLE nul = CreateFileW(L"NUL", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  struct Case {
    const wchar_t* code_page;  // nullptr: unset
    bool file_passes_bytes;
  };
  for (const Case& c :
       {Case{nullptr, false}, Case{L"", false}, Case{L"850", false}, Case{L"437", true}}) {
    SetEnvironmentVariableW(L"VORNEL10_CODE_PAGE", c.code_page);
    EXPECT_EQ(redirected_output_charset(file.handle).passes_bytes(), c.file_passes_bytes);
    EXPECT_TRUE(redirected_output_charset(pipe.write_end).passes_bytes());
    EXPECT_TRUE(redirected_output_charset(nul).passes_bytes());
  }
  SetEnvironmentVariableW(L"VORNEL10_CODE_PAGE", nullptr);
  CloseHandle(nul);
}

// The reader thread reads one block ahead: bytes written in pieces of every size, more than
// many blocks in all, come out whole and in order through reads of every size, then the end.
TEST(HandleInputTest, BytesPassWholeAndInOrderThroughTheReaderThread) {
  Pipe pipe;
  std::string sent;
  for (int i = 0; i < 300000; ++i) sent.push_back(static_cast<char>((i * 7 + i / 251) & 0xFF));
  HandleInput input(pipe.read_end);
  std::thread writer([&pipe, &sent] {
    for (std::size_t at = 0, piece = 1; at < sent.size();
         at += piece, piece = piece * 3 % 9001 + 1) {
      pipe.write_text(sent.substr(at, piece));
    }
    pipe.close_write();
  });
  std::string received;
  std::vector<char> buffer(5000);
  for (std::size_t size = 1;; size = size * 5 % 4999 + 1) {
    const std::int64_t got = input.read(buffer.data(), size);
    ASSERT_GE(got, 0);
    if (got == 0) break;
    received.append(buffer.data(), static_cast<std::size_t>(got));
  }
  writer.join();
  EXPECT_EQ(received.size(), sent.size());
  EXPECT_TRUE(received == sent);
  char byte = 0;
  EXPECT_EQ(input.read(&byte, 1), 0);  // the end stays the end
}

}  // namespace
}  // namespace vornel
