// The scan codes of the letter keys, for Alt with a letter, and a key text written out.
#include "services/model/key_codes.h"

#include <array>
#include <cstdio>

namespace vornel::key {
namespace {

// The scan code of each letter key, A to Z, on a PC keyboard.
constexpr std::array<std::uint8_t, 26> kLetterScanCodes = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // A to M
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // N to Z
};

}  // namespace

std::uint8_t alt_letter_scan_code(char letter) {
  if (letter >= 'a' && letter <= 'z') return kLetterScanCodes[letter - 'a'];
  if (letter >= 'A' && letter <= 'Z') return kLetterScanCodes[letter - 'A'];
  return 0;
}

std::string hex_bytes(std::string_view bytes) {
  std::string shown;
  char digits[4];
  for (unsigned char byte : bytes) {
    std::snprintf(digits, sizeof digits, shown.empty() ? "%02x" : " %02x", byte);
    shown += digits;
  }
  return shown;
}

std::string probe_key_words(const Text& key_text) {
  if (key_text.empty()) return "  key dropped";
  std::string words = "  key " + hex_bytes(key_text);
  if (key_text.size() == 1 && key_text[0] > ' ' && key_text[0] < 127) {
    words += std::string("  '") + key_text + "'";
  }
  return words;
}

}  // namespace vornel::key
