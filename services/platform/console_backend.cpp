// Choosing and wiring the backends for standard input and output.
#include "services/platform/console_backend.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

#include "services/charset/host_charset.h"
#include "services/console/screen_and_transcript.h"
#include "services/keys/size_notice_keys.h"
#include "services/keys/terminal_keys.h"
#include "services/platform/curses/input_terminfo.h"
#include "services/platform/curses/terminal_screen.h"
#include "services/platform/posix/descriptor_input.h"
#include "services/platform/posix/descriptor_output.h"
#include "services/platform/posix/raw_input_mode.h"
#include "services/platform/streams/stream_keys.h"
#include "services/platform/streams/stream_sink.h"

namespace vornel {

namespace {

// The controlling terminal, for the screens of a run whose standard output is redirected while
// its standard input is a terminal; nullptr when there is none.
std::FILE* controlling_terminal() {
  const int descriptor = open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  if (isatty(descriptor) != 1) {
    close(descriptor);
    return nullptr;
  }
  std::FILE* terminal = fdopen(descriptor, "w");
  if (terminal == nullptr) close(descriptor);
  return terminal;
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

struct ConsoleBackend::Parts {
  std::unique_ptr<std::FILE, FileCloser> terminal;  // the controlling terminal, when opened
  std::unique_ptr<TerminalScreen> screen;
  std::unique_ptr<StreamSink> stream;
  std::unique_ptr<ScreenAndTranscript> both;  // the screens on the terminal, the lines on stdout
  std::unique_ptr<RawInputMode> raw_input;
  std::unique_ptr<KeySource> terminal_keys;  // the terminal's keys behind the size notice
  std::unique_ptr<KeySource> keys;
  bool finished = false;
};

ConsoleBackend::ConsoleBackend() : parts_(std::make_unique<Parts>()) {
  const bool input_terminal = isatty(0) == 1;
  // The locale's character set, of typed keys and of redirected streams alike.
  const HostCharset charset = HostCharset::from_locale();
  // Keys from a terminal and standard output redirected: the screens go to the terminal all
  // the same, and standard output gets the plain lines of a redirected run.
  const bool output_terminal = isatty(1) == 1;
  if (!output_terminal && input_terminal) parts_->terminal.reset(controlling_terminal());
  if (output_terminal || parts_->terminal) {
    parts_->screen =
        std::make_unique<TerminalScreen>(output_terminal ? stdout : parts_->terminal.get());
    if (parts_->terminal) {
      parts_->stream = std::make_unique<StreamSink>(std::make_unique<DescriptorOutput>(1), charset);
      parts_->both = std::make_unique<ScreenAndTranscript>(*parts_->screen, *parts_->stream);
    }
    if (input_terminal) {
      TerminalScreen* screen = parts_->screen.get();
      parts_->terminal_keys = std::make_unique<TerminalKeys>(
          std::make_unique<DescriptorInput>(0), KeyDecoder(screen->key_sequences(), charset),
          [screen] { screen->check_resize(); });
      parts_->keys = std::make_unique<SizeNoticeKeys>(
          *parts_->terminal_keys, [screen] { return screen->size_notice_shown(); },
          [screen] { screen->beep(); });
    }
  } else {
    parts_->stream = std::make_unique<StreamSink>(std::make_unique<DescriptorOutput>(1), charset);
    if (input_terminal) {
      InputTerminal terminal = describe_input_terminal();
      parts_->raw_input = std::make_unique<RawInputMode>(0, std::move(terminal.meta));
      parts_->keys = std::make_unique<TerminalKeys>(
          std::make_unique<DescriptorInput>(0), KeyDecoder(std::move(terminal.sequences), charset));
    }
  }
  if (!input_terminal)
    parts_->keys = std::make_unique<StreamKeys>(std::make_unique<DescriptorInput>(0), charset);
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
  return *parts_->keys;
}

void ConsoleBackend::finish(const ScreenModel& last_screen) {
  if (parts_->finished) return;
  parts_->finished = true;
  if (parts_->screen) parts_->screen->finish(last_screen);
  if (parts_->stream) parts_->stream->finish();
  if (parts_->raw_input) parts_->raw_input->restore();
  if (parts_->terminal) std::fflush(parts_->terminal.get());
}

}  // namespace vornel
