// The generator against the model: every chain it builds ends where the model finds its end,
// the damage it reports is the damage the model meets, and a seed always makes the same bytes.
#include "tools/dataset/generate.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tools/dataset/expected_repair.h"

namespace vornel::dataset {
namespace {

struct GenerateCase {
  const char* name;
  GenerateOptions options;
};

void PrintTo(const GenerateCase& c, std::ostream* out) {
  *out << c.name;
}

// With blocks at 0 the test below does not check the size of the notes file. Options not set here
// keep the defaults of GenerateOptions.
GenerateOptions with(std::uint32_t seed, int individuals, int blocks, int interleave,
                     Damage damage = {}) {
  GenerateOptions options;
  options.seed = seed;
  options.individuals = individuals;
  options.blocks = blocks;
  options.interleave = interleave;
  options.decoy_percent = 50;
  options.damage = damage;
  return options;
}

// Tests below pick rows 0 and 4 by index, so those two must keep their places.
const GenerateCase kGenerateCases[] = {
    {"Sample", with(1994, 300, 0, 6)},
    {"EachChainInOneRun", with(7, 120, 0, 1)},
    {"FillEveryReachableBlock", with(3, 40000, kHighestBlock, 8)},
    {"MoreBlocksThanChainsNeed", with(5, 20, 500, 4)},
    {"BrokenChains", with(11, 200, 0, 8, {.link_zero = 3, .link_beyond = 3, .loops = 3})},
};

class GenerateTest : public testing::TestWithParam<GenerateCase> {};

TEST_P(GenerateTest, ModelFindsTheEndOfEveryChain) {
  const GenerateOptions& options = GetParam().options;
  const Generated out = generate(options);
  // The offset of the record after the last one is the length of the file.
  EXPECT_EQ(out.set.individuals.size(), individual_offset(options.individuals + 1));
  if (options.blocks > 0) {
    EXPECT_EQ(out.set.notes.size(), block_offset(options.blocks + 1));
  }

  const RepairResult result = expected_repair(out.set);
  EXPECT_EQ(result.fatal_rin, 0);
  // Vectors compare in order, so broken_rins has to list the RINs in the order the model visits
  // them.
  EXPECT_EQ(result.unchanged, out.broken_rins);
  EXPECT_EQ(std::ssize(result.repaired) + std::ssize(result.unchanged), out.chains);
  // Without this check, a data set with nothing to clear would pass the second-run comparison
  // below without testing anything.
  EXPECT_NE(result.notes, out.set.notes) << "no stray bytes were left to clear";

  const RepairResult again = expected_repair({out.set.individuals, result.notes});
  EXPECT_EQ(again.notes, result.notes);
}

INSTANTIATE_TEST_SUITE_P(Shapes, GenerateTest, testing::ValuesIn(kGenerateCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Generate, SampleHasSplitMarksIndividualsWithoutNotesAndInterleavedChains) {
  const Generated out = generate(kGenerateCases[0].options);
  EXPECT_GT(out.split_marks, 0);
  // Fewer chains than the 300 individuals of row 0 means that someone has no notes.
  EXPECT_LT(out.chains, 300);
  bool interleaved = false;
  for (int rin = 1; rin <= 300 && !interleaved; ++rin) {
    const int first = block_number(notes_pointer(out.set, rin));
    const int link = first > 0 ? block_number(block_link(out.set, first)) : 0;
    // Only the first link of a chain is looked at. A first block 7 linked to 8 does not count, one
    // linked to 13 does, and link 0 means there is no second block to compare.
    interleaved = link != 0 && link != first + 1;
  }
  EXPECT_TRUE(interleaved);
}

TEST(Generate, SameSeedSameBytes) {
  const GenerateOptions options = kGenerateCases[4].options;
  GenerateOptions other = options;
  other.seed += 1;
  EXPECT_EQ(generate(options).set.notes, generate(options).set.notes);
  EXPECT_NE(generate(options).set.notes, generate(other).set.notes);
}

TEST(Generate, BadPointerEndsTheModelledRunAtTheFirstOne) {
  const Generated out = generate(with(13, 200, 0, 8, {.link_zero = 2, .bad_pointers = 2}));
  // Stops the test here on a wrong count, since front() must not be called on an empty vector. The
  // unchanged list is not compared, because broken chains behind the stop are not reached.
  ASSERT_EQ(out.bad_pointer_rins.size(), 2U);
  const RepairResult result = expected_repair(out.set);
  EXPECT_EQ(result.fatal_rin, out.bad_pointer_rins.front());
  for (const int rin : result.repaired) EXPECT_LT(rin, result.fatal_rin);
}

TEST(Generate, RefusesWhatCannotBeBuilt) {
  // With the file filled up to kHighestBlock, no reachable block number is left to lie beyond its
  // end. The next two ask for nine loops among three individuals and for one block more than can
  // be reached.
  EXPECT_THROW((void)generate(with(1, 10, kHighestBlock, 4, {.link_beyond = 1})),
               std::invalid_argument);
  EXPECT_THROW((void)generate(with(1, 3, 0, 4, {.loops = 9})), std::invalid_argument);
  EXPECT_THROW((void)generate(with(1, 5, kHighestBlock + 1, 4)), std::invalid_argument);
}

}  // namespace
}  // namespace vornel::dataset
