// The reference glyphs: iconv for the printable bytes, a list for the control bytes.
#include "tests/support/cp437_reference.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <array>
#include <string>

namespace vornel::testing {
namespace {

// The pictures that the screen shows for the control bytes; byte 0 shows as a blank.
constexpr std::array<char32_t, 32> kControlPictures = {
    U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC',
};
constexpr char32_t kPicture127 = U'\u2302';

#ifdef _WIN32
// Windows converts from its code page 437 on its own.
std::optional<char32_t> converted(std::uint8_t byte) {
  char in[1] = {static_cast<char>(byte)};
  wchar_t out[2] = {};
  if (MultiByteToWideChar(437, MB_ERR_INVALID_CHARS, in, 1, out, 2) != 1) return std::nullopt;
  return static_cast<char32_t>(out[0]);
}
#else
// One UTF-8 character decoded; nothing when the bytes are not exactly one character.
std::optional<char32_t> decode_one(const std::string& utf8) {
  if (utf8.empty()) return std::nullopt;
  auto lead = static_cast<unsigned char>(utf8[0]);
  std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (utf8.size() != length) return std::nullopt;
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) c = (c << 6) | (utf8[i] & 0x3F);
  return c;
}

std::optional<char32_t> converted(std::uint8_t byte) {
  iconv_t conversion = iconv_open("UTF-8", "CP437");
  if (conversion == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  char in[1] = {static_cast<char>(byte)};
  char out[8] = {};
  char* in_at = in;
  char* out_at = out;
  std::size_t in_left = 1;
  std::size_t out_left = sizeof out;
  std::size_t done = iconv(conversion, &in_at, &in_left, &out_at, &out_left);
  iconv_close(conversion);
  if (done == static_cast<std::size_t>(-1) || in_left != 0) return std::nullopt;
  return decode_one(std::string(out, out_at));
}
#endif

}  // namespace

std::optional<char32_t> reference_glyph(std::uint8_t byte) {
  if (byte < kControlPictures.size()) return kControlPictures[byte];
  if (byte == 127) return kPicture127;
  return converted(byte);
}

bool reference_conversion_available() {
  return converted('A') == U'A';
}

}  // namespace vornel::testing
