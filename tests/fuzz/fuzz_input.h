// What every fuzz target shares: a reader that takes the fuzzer's bytes apart, and the check
// that stops the run with a message when a property does not hold (the fuzzer then keeps the
// input that broke it, and a replay of the corpus fails on it).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace vornel::fuzz {

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size)
      : rest_(reinterpret_cast<const char*>(data), size) {}

  [[nodiscard]] bool empty() const { return rest_.empty(); }
  // The next byte, 0 once the input is used up.
  [[nodiscard]] std::uint8_t byte() {
    if (rest_.empty()) return 0;
    auto value = static_cast<std::uint8_t>(rest_.front());
    rest_.remove_prefix(1);
    return value;
  }
  // Two bytes, low byte first.
  [[nodiscard]] std::uint16_t u16() {
    std::uint8_t low = byte();
    return static_cast<std::uint16_t>(low | (byte() << 8));
  }
  // At most count bytes.
  [[nodiscard]] std::string bytes(std::size_t count) {
    std::string taken(rest_.substr(0, std::min(count, rest_.size())));
    rest_.remove_prefix(taken.size());
    return taken;
  }
  // The bytes up to the next line feed (which is taken but not given), or all that is left.
  [[nodiscard]] std::string line() {
    std::size_t end = rest_.find('\n');
    std::string taken(rest_.substr(0, end));
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    return taken;
  }
  [[nodiscard]] std::string rest() { return bytes(rest_.size()); }

 private:
  std::string_view rest_;
};

[[noreturn]] inline void property_failed(const char* property, const char* file, int line,
                                         const std::string& detail) {
  std::fprintf(stderr, "%s:%d: property does not hold: %s\n  %s\n", file, line, property,
               detail.c_str());
  std::abort();
}

// Bytes shown so that a failure message can be read whatever they hold.
[[nodiscard]] inline std::string printable(std::string_view bytes) {
  std::string shown;
  for (char c : bytes) {
    auto b = static_cast<unsigned char>(c);
    if (b >= 32 && b < 127 && b != '\\') {
      shown += c;
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", b);
      shown += escaped;
    }
  }
  return shown;
}

}  // namespace vornel::fuzz

#define FUZZ_CHECK(condition, detail)                                                            \
  do {                                                                                           \
    if (!(condition)) ::vornel::fuzz::property_failed(#condition, __FILE__, __LINE__, (detail)); \
  } while (false)
