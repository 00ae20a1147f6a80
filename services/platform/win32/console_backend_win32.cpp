// Choosing and wiring the backends for standard input and output on Windows: the console's
// screen buffer and its input events, or the redirected handles, either one alone.
#include <memory>
#include <utility>

#include "services/charset/host_charset.h"
#include "services/keys/size_notice_keys.h"
#include "services/platform/console_backend.h"
#include "services/platform/streams/stream_keys.h"
#include "services/platform/streams/stream_sink.h"
#include "services/platform/win32/console_handles.h"
#include "services/platform/win32/console_keys.h"
#include "services/platform/win32/console_screen.h"
#include "services/platform/win32/handle_input.h"
#include "services/platform/win32/handle_output.h"

namespace vornel {

struct ConsoleBackend::Parts {
  std::unique_ptr<ConsoleScreen> screen;
  std::unique_ptr<StreamSink> stream;
  std::unique_ptr<ConsoleKeys> console_keys;  // the console's keys, behind the size notice
  std::unique_ptr<KeySource> keys;
  bool finished = false;
};

ConsoleBackend::ConsoleBackend() : parts_(std::make_unique<Parts>()) {
  void* input = standard_handle(StandardStream::kInput);
  void* output = standard_handle(StandardStream::kOutput);
  const bool input_console = is_console(input);
  // Redirected streams carry code page 437 bytes; the console itself speaks Unicode.
  const HostCharset charset = HostCharset::from_locale();
  if (is_console(output)) {
    parts_->screen = std::make_unique<ConsoleScreen>(output);
  } else {
    parts_->stream = std::make_unique<StreamSink>(std::make_unique<HandleOutput>(output), charset);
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
