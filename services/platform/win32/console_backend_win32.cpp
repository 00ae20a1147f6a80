// Choosing and wiring the backends for standard input and output on Windows: the console's
// screen buffer and its input events, or the redirected handles, either one alone. Keys from
// the console with standard output redirected ("vornel10 > out.txt"): the screens are drawn on
// the console all the same (CONOUT$), and standard output gets the plain lines of a redirected
// run, as on Linux.
#include <memory>
#include <utility>

#include "services/charset/host_charset.h"
#include "services/console/screen_and_transcript.h"
#include "services/keys/size_notice_keys.h"
#include "services/platform/console_backend.h"
#include "services/platform/streams/stream_keys.h"
#include "services/platform/streams/stream_sink.h"
#include "services/platform/win32/console_handles.h"
#include "services/platform/win32/console_keys.h"
#include "services/platform/win32/console_screen.h"
#include "services/platform/win32/handle_input.h"
#include "services/platform/win32/handle_output.h"
#include "services/platform/win32/owned_handle.h"
#include "services/platform/win32/redirected_charset.h"

namespace vornel {

namespace {

// The console's screen buffer of this process, when it has a console: none when CONOUT$
// cannot be opened or is not a console.
OwnedHandle console_screen_buffer() {
  OwnedHandle screen = open_console_device(L"CONOUT$");
  if (screen.usable() && !is_console(screen.get())) screen.reset();
  return screen;
}

}  // namespace

struct ConsoleBackend::Parts {
  OwnedHandle console_output;  // CONOUT$, opened when standard output is redirected
  std::unique_ptr<ConsoleScreen> screen;
  std::unique_ptr<StreamSink> stream;
  std::unique_ptr<ScreenAndTranscript> both;  // the screens on the console, the lines on stdout
  std::unique_ptr<ConsoleKeys> console_keys;  // the console's keys, behind the size notice
  std::unique_ptr<KeySource> keys;
  bool finished = false;
};

ConsoleBackend::ConsoleBackend() : parts_(std::make_unique<Parts>()) {
  void* input = standard_handle(StandardStream::kInput);
  void* output = standard_handle(StandardStream::kOutput);
  const bool input_console = is_console(input);
  // Redirected input carries code page 437 bytes; the console itself speaks Unicode.
  const HostCharset charset = HostCharset::from_locale();
  const bool output_console = is_console(output);
  if (!output_console && input_console) parts_->console_output = console_screen_buffer();
  if (output_console) {
    parts_->screen = std::make_unique<ConsoleScreen>(output);
  } else {
    parts_->stream = std::make_unique<StreamSink>(std::make_unique<HandleOutput>(output),
                                                  redirected_output_charset(output));
    if (parts_->console_output.usable()) {
      try {
        parts_->screen = std::make_unique<ConsoleScreen>(parts_->console_output.get());
        parts_->both = std::make_unique<ScreenAndTranscript>(*parts_->screen, *parts_->stream);
      } catch (const TerminalUnusable&) {
        // A console that cannot be drawn on: the run goes on with the lines alone, as a run
        // without a console does; its screen was left as it was.
        parts_->console_output.reset();
      }
    }
  }
  if (input_console) {
    ConsoleScreen* screen = parts_->screen.get();
    parts_->console_keys = std::make_unique<ConsoleKeys>(input, [screen] {
      if (screen != nullptr) screen->check_resize();
    });
    if (screen != nullptr) {
      // Windows may give no event when the window grows: each key dropped behind the notice
      // looks at the window again, so the notice goes as soon as the window is large enough.
      parts_->keys = std::make_unique<SizeNoticeKeys>(
          *parts_->console_keys,
          [screen] {
            screen->check_resize();
            return screen->size_notice_shown();
          },
          [screen] { screen->beep(); });
    }
  } else {
    parts_->keys = std::make_unique<StreamKeys>(std::make_unique<HandleInput>(input), charset);
  }
}

ConsoleBackend::~ConsoleBackend() {
  finish(parts_->screen ? parts_->screen->last_screen() : ScreenModel{});
}

ScreenSink& ConsoleBackend::sink() {
  if (parts_->both) return *parts_->both;
  if (parts_->screen) return *parts_->screen;
  return *parts_->stream;
}

KeySource& ConsoleBackend::keys() {
  if (parts_->keys) return *parts_->keys;
  return *parts_->console_keys;
}

void ConsoleBackend::finish(const ScreenModel& last_screen) {
  if (parts_->finished) return;
  parts_->finished = true;
  if (parts_->screen) parts_->screen->finish(last_screen);
  if (parts_->stream) parts_->stream->finish();
  if (parts_->console_keys) parts_->console_keys->restore();
}

}  // namespace vornel
