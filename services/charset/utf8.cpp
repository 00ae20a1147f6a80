// The UTF-8 decoder and encoder, after the table of well-formed byte sequences of the Unicode
// standard: the second byte's range depends on the first byte.
#include "services/charset/utf8.h"

namespace vornel {

Utf8Decoder::Step Utf8Decoder::feed(unsigned char byte, char32_t& character) {
  if (needed_ == 0) {
    low_ = 0x80;
    high_ = 0xBF;
    if (byte < 0x80) {
      character = byte;
      return Step::kCharacter;
    }
    if (byte >= 0xC2 && byte <= 0xDF) {
      needed_ = 1;
      value_ = byte & 0x1Fu;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      needed_ = 2;
      value_ = byte & 0x0Fu;
      if (byte == 0xE0) low_ = 0xA0;   // below that: overlong
      if (byte == 0xED) high_ = 0x9F;  // above that: a surrogate
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      needed_ = 3;
      value_ = byte & 0x07u;
      if (byte == 0xF0) low_ = 0x90;   // below that: overlong
      if (byte == 0xF4) high_ = 0x8F;  // above that: beyond U+10FFFF
    } else {
      return Step::kInvalid;  // a continuation byte, C0, C1 or F5 to FF
    }
    return Step::kIncomplete;
  }
  if (byte < low_ || byte > high_) {
    needed_ = 0;
    return Step::kInvalid;
  }
  low_ = 0x80;
  high_ = 0xBF;
  value_ = (value_ << 6) | (byte & 0x3Fu);
  if (--needed_ > 0) return Step::kIncomplete;
  character = value_;
  return Step::kCharacter;
}

bool append_utf8(char32_t character, std::string& bytes) {
  auto byte = [](char32_t bits) { return static_cast<char>(static_cast<unsigned char>(bits)); };
  if (character < 0x80) {
    bytes += byte(character);
  } else if (character < 0x800) {
    bytes += byte(0xC0 | (character >> 6));
    bytes += byte(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    if (character >= 0xD800 && character <= 0xDFFF) return false;
    bytes += byte(0xE0 | (character >> 12));
    bytes += byte(0x80 | ((character >> 6) & 0x3F));
    bytes += byte(0x80 | (character & 0x3F));
  } else if (character <= 0x10FFFF) {
    bytes += byte(0xF0 | (character >> 18));
    bytes += byte(0x80 | ((character >> 12) & 0x3F));
    bytes += byte(0x80 | ((character >> 6) & 0x3F));
    bytes += byte(0x80 | (character & 0x3F));
  } else {
    return false;
  }
  return true;
}

}  // namespace vornel
