// The escaping of control bytes in the lines shown outside the screen.
#include "services/runtime/run_notes.h"

namespace vornel {

Text shown_safely(const Text& text) {
  static constexpr char kHex[] = "0123456789abcdef";
  Text shown;
  shown.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127) {
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 15];
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace vornel
