// A console screen buffer for a test to draw on and read every cell back: one of its own, made
// beside the console's active one, or the active one itself (CONOUT$, the window's own size);
// and the reason there is none when the test process has no console (ctest under wine runs it
// on pipes).
#pragma once

#include <windows.h>

#include <string>

namespace vornel::testing {

class ScreenBuffer {
 public:
  enum class Kind { kOwn, kActive };
  explicit ScreenBuffer(Kind kind = Kind::kOwn)
      : handle_(kind == Kind::kOwn
                    ? CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                CONSOLE_TEXTMODE_BUFFER, nullptr)
                    : CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                  nullptr)) {}
  ~ScreenBuffer() {
    if (usable()) CloseHandle(handle_);
  }
  ScreenBuffer(const ScreenBuffer&) = delete;
  ScreenBuffer& operator=(const ScreenBuffer&) = delete;

  [[nodiscard]] bool usable() const {
    return handle_ != INVALID_HANDLE_VALUE && window().Right > 0;
  }
  static const char* missing() {
    return "no console to draw on: this test process runs without one (run the test binary in "
           "a console window, e.g. wine in tmux, to draw)";
  }
  [[nodiscard]] HANDLE handle() const { return handle_; }

  [[nodiscard]] SMALL_RECT window() const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(handle_, &info);
    return info.srWindow;
  }
  [[nodiscard]] COORD size() const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(handle_, &info);
    return info.dwSize;
  }
  [[nodiscard]] COORD cursor() const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    GetConsoleScreenBufferInfo(handle_, &info);
    return info.dwCursorPosition;
  }
  [[nodiscard]] CONSOLE_CURSOR_INFO cursor_info() const {
    CONSOLE_CURSOR_INFO info{};
    GetConsoleCursorInfo(handle_, &info);
    return info;
  }
  // The cells of one row of the buffer, x from `first` on, read back from the console.
  [[nodiscard]] std::wstring text(int y, int first, int count, WORD* attribute = nullptr) const {
    std::wstring cells(static_cast<std::size_t>(count), L'\0');
    std::wstring attributes;
    CHAR_INFO buffer[256]{};
    SMALL_RECT region{static_cast<SHORT>(first), static_cast<SHORT>(y),
                      static_cast<SHORT>(first + count - 1), static_cast<SHORT>(y)};
    ReadConsoleOutputW(handle_, buffer, COORD{static_cast<SHORT>(count), 1}, COORD{0, 0}, &region);
    for (int i = 0; i < count; ++i) cells[static_cast<std::size_t>(i)] = buffer[i].Char.UnicodeChar;
    if (attribute != nullptr) *attribute = buffer[0].Attributes;
    return cells;
  }
  // Writes a character straight into the buffer, behind the screen's back.
  void poke(int x, int y, wchar_t character) const {
    DWORD done = 0;
    WriteConsoleOutputCharacterW(handle_, &character, 1,
                                 COORD{static_cast<SHORT>(x), static_cast<SHORT>(y)}, &done);
  }

 private:
  HANDLE handle_;
};

}  // namespace vornel::testing
