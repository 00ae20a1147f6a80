// A key text written out as the key probes and the terminal tests show it.
#include "services/model/key_codes.h"

#include <cstdio>

namespace vornel::key {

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
