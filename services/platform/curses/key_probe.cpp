// The key probe: the terminal taken over as for the program, each decoded key shown as a line.
#include "services/platform/key_probe.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <utility>

#include "services/console/console.h"
#include "services/keys/terminal_keys.h"
#include "services/model/key_codes.h"
#include "services/platform/curses/terminal_screen.h"
#include "services/platform/posix/descriptors.h"
#include "services/platform/posix/signal_handlers.h"
#include "services/platform/terminal_unusable.h"
#include "services/runtime/error_state.h"
#include "services/runtime/interrupts.h"
#include "services/runtime/run_error.h"

namespace vornel {
namespace {

constexpr int kWakeEveryMs = 20;  // to show dropped keys, which no key wait returns

// One key as a line: "bytes 1b 4f 50  key 00 3b", or "key dropped".
std::string key_line(int number, const std::string& bytes, const Text& key) {
  return std::to_string(number) + ": bytes " + (bytes.empty() ? "-" : key::hex_bytes(bytes)) +
         key::probe_key_words(key);
}

// An empty path leaves file_ null, and line() then does nothing, so callers log without asking
// whether a log was wanted.
class Log {
 public:
  explicit Log(const std::string& path) {
    if (!path.empty()) file_.reset(std::fopen(path.c_str(), "w"));
  }
  // Tells a log that was not wanted from one that fopen could not open: both leave file_ null.
  bool failed(const std::string& path) const { return !path.empty() && !file_; }
  void line(const std::string& text) {
    if (!file_) return;
    std::fprintf(file_.get(), "%s\n", text.c_str());
    // Flushed line by line, so the lines so far are in the file even when a signal ends the
    // process.
    std::fflush(file_.get());
  }

 private:
  struct Close {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::unique_ptr<std::FILE, Close> file_;
};

struct Observed {
  std::string bytes;
  Text key;
};

// Shows the keys until q comes twice in a row.
void show_keys(Console& console, TerminalKeys& keys, std::deque<Observed>& observed, Log& log) {
  const char* term = std::getenv("TERM");
  console.print_text_with_line_end("vornel10 key probe, TERM=" + std::string(term ? term : ""));
  console.print_text_with_line_end("Press keys to see what the terminal sends; q twice ends.");
  console.flush();
  log.line(std::string("ready TERM=") + (term ? term : ""));
  int number = 0;
  bool q_before = false;
  for (;;) {
    // Keys reach observed through the observer set in run_key_probe, so a dropped key is listed
    // there although poll() returns nothing for it.
    std::optional<KeyRead> read = keys.poll();
    // Emptied before the test for q, so the q that ends the probe is still shown and logged.
    for (; !observed.empty(); observed.pop_front()) {
      const std::string line = key_line(++number, observed.front().bytes, observed.front().key);
      console.print_text_with_line_end(line);
      log.line(line);
    }
    console.flush();
    if (read) {
      const bool q = read->key == "q";
      if (q && q_before) return;
      // Another returned key clears the mark, so q, x, q goes on. A dropped key skips this branch
      // and leaves the mark as it was.
      q_before = q;
      continue;
    }
    // Waits without taking a byte, so that an ESC alone still comes out after its delay.
    [[maybe_unused]] InputReady ready = DescriptorInput(0).wait(kWakeEveryMs);
  }
}

}  // namespace

int run_key_probe(const std::string& log_path) {
  // Tested before the log is opened, so a refused run does not truncate an existing log file.
  if (isatty(0) != 1 || isatty(1) != 1) {
    std::fprintf(stderr, "vornel10: --keys needs a terminal on standard input and output\n");
    return 1;
  }
  Log log(log_path);
  if (log.failed(log_path)) {
    std::perror(("vornel10: " + log_path).c_str());
    return 1;
  }
  // Kept outside the try block: the process dies of the signal only after the screen has given the
  // terminal back.
  int signal = 0;
  try {
    TerminalScreen screen;
    std::deque<Observed> observed;
    TerminalKeys keys(std::make_unique<DescriptorInput>(0),
                      KeyDecoder(screen.key_sequences(), HostCharset::from_locale()),
                      [&screen] { screen.check_resize(); });
    // The observer holds a reference to observed, which is therefore declared before keys and
    // outlives it.
    keys.observe([&observed](const std::string& bytes, const Text& key) {
      observed.push_back({bytes, key});
    });
    ErrorState errors;
    Console console(screen, keys, errors);
    try {
      show_keys(console, keys, observed, log);
    } catch (const Interrupted& interrupted) {
      // Caught while the screen still exists, so that finish() gets the console's last contents
      // after a signal too.
      signal = interrupted.signal;
    }
    screen.finish(console.screen());
  } catch (const TerminalUnusable& unusable) {
    std::fprintf(stderr, "vornel10: %s\n", unusable.what());
    return 1;
  }
  log.line(signal != 0 ? "ended by signal " + std::to_string(signal) : "end");
  if (signal != 0) die_of_signal(signal);
  return 0;
}

}  // namespace vornel
