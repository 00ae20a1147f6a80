// The long chain is laid after the generator's blocks; the individuals are interleaved.
#include "tests/robustness/long_pass_set.h"

#include <string>

#include "tools/dataset/generate.h"

namespace vornel::testing {

namespace {

// The end of the long chain: a short text, its mark, and stray bytes that the pass clears.
const std::string kLastText("the end\0\0\0stray", 15);

}  // namespace

dataset::DataSet long_pass_set(int individuals, int chain_blocks) {
  dataset::GenerateOptions options;
  options.seed = 21;
  options.individuals = individuals;
  dataset::DataSet generated = dataset::generate(options).set;

  dataset::DataSet set;
  set.notes = generated.notes;
  const int head = static_cast<int>(set.notes.size() / dataset::kBlockSize);
  set.notes.resize(dataset::block_offset(head + chain_blocks));
  for (int block = head; block < head + chain_blocks; ++block) {
    const bool last = block + 1 == head + chain_blocks;
    dataset::set_block(set, block, static_cast<std::uint16_t>(last ? 0 : block + 1),
                       last ? kLastText : std::string(dataset::kTextSize, 'n'));
  }

  const auto record = [&](int rin) {
    auto start = generated.individuals.begin() +
                 static_cast<std::ptrdiff_t>(dataset::individual_offset(rin));
    set.individuals.insert(set.individuals.end(), start, start + dataset::kIndividualSize);
  };
  record(0);  // the header record
  for (int rin = 1; rin <= individuals; ++rin) {
    record(rin);
    record(rin);
    dataset::set_notes_pointer(set, 2 * rin, static_cast<std::uint16_t>(head));
  }
  return set;
}

}  // namespace vornel::testing
