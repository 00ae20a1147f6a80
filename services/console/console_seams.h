// The two seams between the console and the platform: where its output goes and where its
// keys come from. The terminal backend implements both on a real terminal; the stream
// backends implement them on redirected standard input and output; tests put in scripted ones.
// The screens of a terminal (curses, the Windows console) share the coalescing of their draws.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "services/model/screen_model.h"
#include "services/text.h"

namespace vornel {

enum class CursorShape { kHidden, kUnderline, kBlock };

class ScreenSink {
 public:
  virtual ~ScreenSink() = default;
  // True when this is the terminal (standard output is the console).
  virtual bool is_terminal() const = 0;
  // The model changed; a terminal may draw it now or a little later (drawing is coalesced).
  virtual void screen_changed(const ScreenModel& screen, CursorShape cursor) = 0;
  // Draws whatever is pending, now: before every key wait and at the end of the run.
  virtual void flush(const ScreenModel& screen, CursorShape cursor) = 0;
  // The bytes of a print, as they happen (a stream writes them; a terminal ignores this).
  virtual void text_printed(std::string_view bytes) = 0;
  // A line end of a print, of read line or of the fatal report (a stream writes CR LF).
  virtual void line_ended() = 0;
  virtual void beep() = 0;
};

// A screen on a terminal: each change of the model is kept in a copy and drawn at most about
// 60 times a second, always on flush; the prints and line ends of a stream are not its own.
class ThrottledScreen : public ScreenSink {
 public:
  bool is_terminal() const final { return true; }
  void screen_changed(const ScreenModel& screen, CursorShape cursor) final {
    screen_ = screen;
    cursor_ = cursor;
    // Between draws the changes only collect in the copy; flush() or a later change draws them.
    if (std::chrono::steady_clock::now() - last_draw_ >= kDrawEvery) draw();
  }
  void flush(const ScreenModel& screen, CursorShape cursor) final {
    screen_ = screen;
    cursor_ = cursor;
    draw();
  }
  void text_printed(std::string_view) final {}
  void line_ended() final {}

  // Draws the last screen, gives the terminal back as it was and leaves the last screen
  // readable. Later calls do nothing.
  virtual void finish(const ScreenModel& last_screen) = 0;
  // The screen as last handed in.
  const ScreenModel& last_screen() const { return screen_; }

 protected:
  // Draws screen_ with cursor_ on the terminal, and calls drawn().
  virtual void draw() = 0;
  void drawn() { last_draw_ = std::chrono::steady_clock::now(); }

  ScreenModel screen_;
  CursorShape cursor_ = CursorShape::kHidden;

 private:
  static constexpr std::chrono::milliseconds kDrawEvery{16};
  std::chrono::steady_clock::time_point last_draw_{};
};

// What a key read gives: a key text (0, 1 or 2 bytes; empty for a key that is dropped),
// or the end of redirected input. Redirected input gives one key a line.
struct KeyRead {
  bool end_of_input = false;
  Text key;
};

class KeySource {
 public:
  virtual ~KeySource() = default;
  // True when this is the terminal (standard input is the console).
  virtual bool is_terminal() const = 0;
  // A key that is already waiting, without waiting; nothing when none waits.
  virtual std::optional<KeyRead> poll() = 0;
  // Waits (blocking, not spinning) for the next key or the end of input. Throws Interrupted
  // when a terminating signal comes while it waits.
  virtual KeyRead wait() = 0;
  // Drops every key typed ahead.
  virtual void discard_typeahead() = 0;
  // Redirected input only: the next line (up to LF, CR or CR LF, not included) as read line's
  // entry in code page 437; nothing at the end of input.
  virtual std::optional<Text> read_line_bytes() = 0;
};

}  // namespace vornel
