// Choosing and wiring the backends for standard input and output on Windows: the console's
// screen buffer and its input events, or the redirected handles, either one alone. Keys from
// the console with standard output redirected ("vornel10 > out.txt"): the screens are drawn on
// the console all the same (CONOUT$), and standard output gets the plain lines of a redirected
// run, as on Linux.
#include <memory>
#include <utility>

#include "services/charset/host_charset.h"
#include "services/keys/size_notice_keys.h"
#include "services/platform/console_backend.h"
#include "services/platform/streams/stream_keys.h"
#include "services/platform/win32/console_keys.h"
#include "services/platform/win32/console_screen.h"
#include "services/platform/win32/handle_input.h"
#include "services/platform/win32/owned_handle.h"
#include "services/platform/win32/standard_handles.h"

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
};

void ConsoleBackend::PartsDeleter::operator()(Parts* parts) const {
  delete parts;
}

ConsoleBackend::ConsoleBackend() : parts_(new Parts) {
  void* input = standard_handle(StandardStream::kInput);
  void* output = standard_handle(StandardStream::kOutput);
  const bool input_console = is_console(input);
  // Redirected input carries code page 437 bytes; the console itself speaks Unicode.
  const HostCharset charset = HostCharset::from_locale();
  const bool output_console = is_console(output);
  if (!output_console && input_console) parts_->console_output = console_screen_buffer();
  ConsoleScreen* screen = nullptr;
  if (output_console) {
    auto console_screen = std::make_unique<ConsoleScreen>(output);
    screen = console_screen.get();
    screen_ = std::move(console_screen);
  } else {
    stream_ = std::make_unique<StreamSink>(std::make_unique<HandleOutput>(output),
                                           redirected_output_charset(output));
    if (parts_->console_output.usable()) {
      try {
        auto console_screen = std::make_unique<ConsoleScreen>(parts_->console_output.get());
        screen = console_screen.get();
        screen_ = std::move(console_screen);
        both_ = std::make_unique<ScreenAndTranscript>(*screen_, *stream_);
      } catch (const TerminalUnusable&) {
        // A console that cannot be drawn on: the run goes on with the lines alone, as a run
        // without a console does; its screen was left as it was.
        parts_->console_output.reset();
      }
    }
  }
  if (input_console) {
    auto console_keys = std::make_unique<ConsoleKeys>(input, [screen] {
      if (screen != nullptr) screen->check_resize();
    });
    ConsoleKeys* keys = console_keys.get();
    terminal_keys_ = std::move(console_keys);
    give_back_input_ = [keys] { keys->restore(); };
    if (screen != nullptr) {
      // Windows may give no event when the window grows: each key dropped behind the notice
      // looks at the window again, so the notice goes as soon as the window is large enough.
      keys_ = std::make_unique<SizeNoticeKeys>(
          *terminal_keys_,
          [screen] {
            screen->check_resize();
            return screen->size_notice_shown();
          },
          [screen] { screen->beep(); });
    }
  } else {
    keys_ = std::make_unique<StreamKeys>(std::make_unique<HandleInput>(input), charset);
  }
}

}  // namespace vornel
