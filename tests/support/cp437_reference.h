// The glyph that each code page 437 byte must show, worked out apart from the program's own
// table: the C library's own conversion from CP437 to UTF-8 (Windows's own code page 437 on
// Windows) for the bytes 32 to 126 and 128 to 255, and a list written here for the pictures of the
// control bytes 0 to 31 and 127.
#pragma once

#include <cstdint>
#include <optional>

namespace vornel::testing {

// The Unicode character of the byte's glyph; nothing when the C library cannot convert from
// CP437 (tests then skip, saying so).
[[nodiscard]] std::optional<char32_t> reference_glyph(std::uint8_t byte);

// Whether the C library converts from CP437 at all.
[[nodiscard]] bool reference_conversion_available();

}  // namespace vornel::testing
