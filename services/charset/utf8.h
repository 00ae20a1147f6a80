// UTF-8 by the program's own code, independent of the C library's locale: a decoder that takes
// one byte at a time and refuses every ill-formed sequence (overlong forms, encoded surrogates,
// values above U+10FFFF, stray continuation bytes), and the encoder of one character.
#pragma once

#include <string>

namespace vornel {

class Utf8Decoder {
 public:
  enum class Step { kIncomplete, kCharacter, kInvalid };

  // Takes the next byte; on kCharacter the character is in `character`. After kInvalid the
  // decoder starts afresh. When the byte cut short a character begun before it (pending() was
  // true), the byte was not taken and may begin a character of its own: feed it again.
  Step feed(unsigned char byte, char32_t& character);
  void reset() { needed_ = 0; }
  [[nodiscard]] bool pending() const { return needed_ != 0; }

 private:
  char32_t value_ = 0;
  int needed_ = 0;             // continuation bytes still to come
  unsigned char low_ = 0x80;   // the range the next continuation byte must lie in, which
  unsigned char high_ = 0xBF;  // rules out overlong forms, surrogates and values too high
};

// Appends the UTF-8 bytes of a character; false (nothing appended) for a surrogate or a value
// above U+10FFFF, which have no UTF-8 form.
bool append_utf8(char32_t character, std::string& bytes);

}  // namespace vornel
