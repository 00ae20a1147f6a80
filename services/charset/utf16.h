// UTF-8 <-> UTF-16 by the program's own code, for a host whose names and arguments are UTF-16
// (wide strings). Inside the program host names stay UTF-8. Ill-formed input is refused:
// unpaired surrogates on the UTF-16 side, any ill-formed sequence on the UTF-8 side. A wide
// character holds one UTF-16 code unit; where wchar_t is wider, a value above 0xFFFF is no
// code unit and is refused the same way.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vornel {

// The UTF-8 form of UTF-16 units, or nullopt when they hold an unpaired surrogate.
[[nodiscard]] std::optional<std::string> utf8_of_utf16(std::wstring_view units);
// The UTF-16 units of UTF-8 bytes, or nullopt when the bytes are not well-formed UTF-8.
[[nodiscard]] std::optional<std::wstring> utf16_of_utf8(std::string_view bytes);

}  // namespace vornel
