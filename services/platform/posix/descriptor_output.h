// Writing bytes to a descriptor whole: the terminal's control strings and the redirected
// transcript go out through it.
#pragma once

#include <cstddef>

namespace vornel {

// Writes all bytes, retrying after signals and short writes. False when the write failed
// (a closed pipe, a full disk); the bytes are then lost.
[[nodiscard]] bool write_all(int fd, const char* bytes, std::size_t size);

}  // namespace vornel
