// A small seeded random source whose sequence is the same on every platform, so a seed always
// makes the same data set.
#pragma once

#include <cstdint>

namespace vornel::dataset {

class Random {
 public:
  explicit Random(std::uint32_t seed) : state_(seed * 0x9E3779B97F4A7C15ULL + 1) {}

  // A whole number from 0 to n-1; n must be at least 1.
  [[nodiscard]] int below(int n) {
    return static_cast<int>(next() % static_cast<std::uint64_t>(n));
  }
  // A whole number from low to high, both included.
  [[nodiscard]] int between(int low, int high) { return low + below(high - low + 1); }
  // True in about percent cases out of a hundred.
  [[nodiscard]] bool chance(int percent) { return below(100) < percent; }

 private:
  // splitmix64: short, well mixed, and needs no tables.
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }

  std::uint64_t state_;
};

}  // namespace vornel::dataset
