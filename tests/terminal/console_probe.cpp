// A small program for the terminal tests: the real console on the real backend, in one of
// three modes chosen by its argument.
//   glyphs  shows every byte's glyph (row 2 on: 32 bytes a row, every second column), waits
//           for a key, ends;
//   keys    shows each key's text in hexadecimal ("1: 00 3b") until the key q;
//   line    reads a line after the prompt "> " and shows it in hexadecimal ("line: 61 62").
// Each mode first shows "ready" on row 1. A terminating signal ends it as the program does:
// the terminal put back, then the signal's own death.
#include <clocale>
#include <cstdio>
#include <string>
#include <string_view>

#include "services/console/console.h"
#include "services/model/key_codes.h"
#include "services/platform/console_backend.h"
#include "services/platform/posix/signal_handlers.h"
#include "services/runtime/error_state.h"
#include "services/runtime/interrupts.h"
#include "services/runtime/run_error.h"

namespace vornel {
namespace {

// Bytes that move the cursor or beep instead of showing a glyph.
bool acts_on_screen(int byte) {
  return byte == 7 || (byte >= 9 && byte <= 13) || (byte >= 28 && byte <= 31);
}

void show_glyphs(Console& console) {
  for (int byte = 0; byte < 256; ++byte) {
    if (acts_on_screen(byte)) continue;
    console.position_cursor(static_cast<std::int16_t>(2 + byte / 32),
                            static_cast<std::int16_t>(1 + (byte % 32) * 2));
    console.print_text(Text(1, static_cast<char>(byte)));
  }
  console.wait_key();
}

void show_keys(Console& console) {
  for (int count = 1;; ++count) {
    Text key = console.wait_key();
    console.print_text_with_line_end(std::to_string(count) + ": " + key::hex_bytes(key));
    if (key == "q") return;
  }
}

void show_line(Console& console) {
  Text entry;
  console.read_line("> ", entry);
  console.print_text_with_line_end("line: " + key::hex_bytes(entry));
}

int run(std::string_view mode) {
  ConsoleBackend backend;
  ErrorState errors;
  Console console(backend.sink(), backend.keys(), errors);
  try {
    console.clear_screen();
    console.print_text_with_line_end("ready");
    if (mode == "glyphs") show_glyphs(console);
    if (mode == "keys") show_keys(console);
    if (mode == "line") show_line(console);
  } catch (const Interrupted& interrupted) {
    backend.finish(console.screen());
    die_of_signal(interrupted.signal);
  } catch (const InputEnded&) {
  } catch (const BreakTyped&) {
  } catch (const RunError& failure) {
    console.print_text_with_line_end("error " + std::to_string(failure.number));
  }
  console.flush();
  backend.finish(console.screen());
  return 0;
}

}  // namespace
}  // namespace vornel

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: console_probe glyphs|keys|line\n");
    return 2;
  }
  // As the program does at its start: the locale's character set and the signal handlers.
  std::setlocale(LC_CTYPE, "");
  vornel::install_interrupt_handlers();
  try {
    return vornel::run(argv[1]);
  } catch (const vornel::TerminalUnusable& unusable) {
    std::fprintf(stderr, "%s\n", unusable.what());
    return 1;
  }
}
