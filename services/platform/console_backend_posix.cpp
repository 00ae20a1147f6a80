// Choosing and wiring the backends for standard input and output on Linux: curses on a
// terminal, the streams when redirected.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <utility>

#include "services/charset/host_charset.h"
#include "services/keys/size_notice_keys.h"
#include "services/keys/terminal_keys.h"
#include "services/platform/console_backend.h"
#include "services/platform/curses/terminal_screen.h"
#include "services/platform/curses/terminfo.h"
#include "services/platform/posix/descriptors.h"
#include "services/platform/posix/raw_input_mode.h"
#include "services/platform/streams/stream_keys.h"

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
  std::unique_ptr<RawInputMode> raw_input;
};

void ConsoleBackend::PartsDeleter::operator()(Parts* parts) const {
  delete parts;
}

ConsoleBackend::ConsoleBackend() : parts_(new Parts) {
  const bool input_terminal = isatty(0) == 1;
  // The locale's character set, of typed keys and of redirected streams alike.
  const HostCharset charset = HostCharset::from_locale();
  // Keys from a terminal and standard output redirected: the screens go to the terminal all
  // the same, and standard output gets the plain lines of a redirected run.
  const bool output_terminal = isatty(1) == 1;
  if (!output_terminal && input_terminal) parts_->terminal.reset(controlling_terminal());
  if (output_terminal || parts_->terminal) {
    auto terminal_screen =
        std::make_unique<TerminalScreen>(output_terminal ? stdout : parts_->terminal.get());
    TerminalScreen* screen = terminal_screen.get();
    screen_ = std::move(terminal_screen);
    if (parts_->terminal) {
      stream_ = std::make_unique<StreamSink>(std::make_unique<DescriptorOutput>(1), charset);
      both_ = std::make_unique<ScreenAndTranscript>(*screen_, *stream_);
    }
    if (input_terminal) {
      terminal_keys_ = std::make_unique<TerminalKeys>(std::make_unique<DescriptorInput>(0),
                                                      KeyDecoder(screen->key_sequences(), charset),
                                                      [screen] { screen->check_resize(); });
      keys_ = std::make_unique<SizeNoticeKeys>(
          *terminal_keys_, [screen] { return screen->size_notice_shown(); },
          [screen] { screen->beep(); });
    }
  } else {
    stream_ = std::make_unique<StreamSink>(std::make_unique<DescriptorOutput>(1), charset);
    if (input_terminal) {
      InputTerminal terminal = describe_input_terminal();
      parts_->raw_input = std::make_unique<RawInputMode>(0, std::move(terminal.meta));
      keys_ = std::make_unique<TerminalKeys>(std::make_unique<DescriptorInput>(0),
                                             KeyDecoder(std::move(terminal.sequences), charset));
    }
  }
  if (!input_terminal)
    keys_ = std::make_unique<StreamKeys>(std::make_unique<DescriptorInput>(0), charset);
  Parts* parts = parts_.get();
  give_back_input_ = [parts] {
    if (parts->raw_input) parts->raw_input->restore();
    if (parts->terminal) std::fflush(parts->terminal.get());
  };
}

}  // namespace vornel
