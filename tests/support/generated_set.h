// The generated data sets that tests run the program over: a seed and a number of individuals,
// with the damage a test asks for (bad pointers, broken chains) and the generator's own choices
// for everything else, so that a test names only what its cases depend on.
#pragma once

#include <cstdint>

#include "tools/dataset/generate.h"

namespace vornel::testing {

[[nodiscard]] inline dataset::Generated generated_set(std::uint32_t seed, int individuals,
                                                      dataset::Damage damage = {}) {
  dataset::GenerateOptions options;
  options.seed = seed;
  options.individuals = individuals;
  options.damage = damage;
  return dataset::generate(options);
}

}  // namespace vornel::testing
