// The key probe on the console: events and key texts written as lines to standard output.
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "services/charset/utf16.h"
#include "services/model/key_codes.h"
#include "services/platform/key_probe.h"
#include "services/platform/win32/console_control.h"
#include "services/platform/win32/console_keys.h"
#include "services/runtime/run_error.h"

namespace vornel {
namespace {

// "down vk 41 scan 1e char 0061 state 0008  key 00 1e", "... no key", "... key dropped".
std::string event_line(int number, const ConsoleKeyEvent* event, const std::optional<Text>& key) {
  char described[96] = "control handler";
  if (event != nullptr) {
    std::snprintf(described, sizeof described, "%s vk %02x scan %02x char %04x state %04x",
                  event->key_down ? "down" : "up", event->virtual_key, event->scan_code,
                  static_cast<unsigned>(event->character),
                  static_cast<unsigned>(event->control_state));
  }
  std::string line = std::to_string(number) + ": " + described;
  if (!key) return line + "  no key";
  return line + key::probe_key_words(*key);
}

// A message on standard error: UTF-16 on a console, so every letter of a path shows; the
// bytes themselves on a redirection.
void print_error(const std::string& text) {
  HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  DWORD written = 0;
  const std::optional<std::wstring> wide = utf16_of_utf8(text);
  if (wide && GetConsoleMode(error, &mode)) {
    WriteConsoleW(error, wide->data(), static_cast<DWORD>(wide->size()), &written, nullptr);
  } else {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
  }
}

struct Close {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

int run_key_probe(const std::string& log_path) {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (!GetConsoleMode(input, &mode) || !GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode)) {
    std::fprintf(stderr, "vornel10: --keys needs a console on standard input and output\r\n");
    return 1;
  }
  std::unique_ptr<std::FILE, Close> log;
  if (!log_path.empty()) {
    // The path as the user gave it, in UTF-16: a narrow name would lose the letters that the
    // ANSI code page lacks.
    const std::optional<std::wstring> wide = utf16_of_utf8(log_path);
    if (wide) log.reset(_wfopen(wide->c_str(), L"wb"));
    if (!log) {
      const int error = errno;
      print_error("vornel10: " + log_path + ": " + std::strerror(error) + "\r\n");
      return 1;
    }
  }
  auto show = [&log](const std::string& line) {
    std::printf("%s\r\n", line.c_str());
    std::fflush(stdout);
    if (log) {
      std::fprintf(log.get(), "%s\n", line.c_str());
      std::fflush(log.get());
    }
  };
  int signal = 0;
  {
    ConsoleKeys keys(input, [&show] { show("window size changed"); });
    int number = 0;
    keys.observe([&](const ConsoleKeyEvent* event, const std::optional<Text>& key) {
      show(event_line(++number, event, key));
    });
    std::printf("vornel10 key probe on the console\r\n");
    std::printf("Press keys to see the console's key events; q twice ends.\r\n");
    show("ready");
    try {
      bool q_before = false;
      for (;;) {
        const bool q = keys.wait().key == "q";
        if (q && q_before) break;
        q_before = q;
      }
    } catch (const Interrupted& interrupted) {
      signal = interrupted.signal;
    }
  }
  show(signal != 0 ? "ended by signal " + std::to_string(signal) : "end");
  if (signal != 0) die_of_signal(signal);
  return 0;
}

}  // namespace vornel
