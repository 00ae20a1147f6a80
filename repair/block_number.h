// Notes pointers and block links: two bytes, low byte first, read as a signed 16-bit block
// number. Stored values of 32768 and more are negative block numbers, which name no record.
#pragma once

#include <cstdint>

namespace vornel {

[[nodiscard]] constexpr std::int16_t decode_block_number(std::uint8_t high, std::uint8_t low) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>((high << 8) | low));
}

// Notes block k is record k + 1 of the notes file (record 1 is its header record).
[[nodiscard]] constexpr std::int32_t notes_record_of(std::int16_t block) {
  return std::int32_t{block} + 1;
}

}  // namespace vornel
