// The data set generator: plans the chains, hands out block numbers, then writes the bytes.
#include "tools/dataset/generate.h"

#include <algorithm>
#include <stdexcept>

#include "tools/dataset/notes_text.h"
#include "tools/dataset/random.h"

namespace vornel::dataset {
namespace {

// Turns options into the bytes of a data set, drawing its random choices from one generator seeded
// by the options. Chains are first planned as an owner and a length, then some are marked broken
// and block numbers are dealt out. Texts and links follow only then, because a link past the end
// needs the final block count. Bad pointers come last, as writing a chain sets its owner's
// pointer. The order of the draws shapes the result, so moving a step changes the data a seed
// gives.
enum class Break { kNone, kLinkZero, kLinkBeyond, kLoop };

// In the filling plan rin stays 0 until an owner is picked. The list of blocks is empty until
// numbers are handed out, then holds length entries in chain order.
struct Chain {
  int rin = 0;
  int length = 1;
  Break broken = Break::kNone;
  std::vector<int> blocks;
};

// Some individuals with notes, each with a chain of 1 to the longest length.
std::vector<Chain> plan_per_individual(Random& random, const GenerateOptions& options) {
  std::vector<Chain> chains;
  for (int rin = 1; rin <= options.individuals; ++rin) {
    if (random.chance(options.without_notes_percent)) continue;
    chains.push_back({rin, random.between(1, options.longest_chain), Break::kNone, {}});
  }
  return chains;
}

// Chains drawn until they fill the blocks asked for, handed to individuals picked evenly at
// random (selection sampling keeps them in ascending order).
std::vector<Chain> plan_to_fill(Random& random, const GenerateOptions& options) {
  std::vector<Chain> chains;
  for (int left = options.blocks; left > 0 && std::ssize(chains) < options.individuals;) {
    // Cutting the last chain keeps the sum within the blocks asked for: with 10 blocks, draws of 6
    // and 5 become 6 and 4.
    const int length = std::min(left, random.between(1, options.longest_chain));
    chains.push_back({0, length, Break::kNone, {}});
    left -= length;
  }
  int wanted = static_cast<int>(chains.size());
  std::size_t next = 0;
  for (int rin = 1; rin <= options.individuals && wanted > 0; ++rin) {
    // The odds are chains left to individuals left, so no chain ends up without an owner: with 2
    // chains for 3 individuals, passing over RIN 1 makes RINs 2 and 3 certain.
    if (random.below(options.individuals - rin + 1) < wanted) {
      chains[next++].rin = rin;
      --wanted;
    }
  }
  return chains;
}

void shuffle(Random& random, std::vector<std::size_t>& items) {
  for (std::size_t i = items.size(); i > 1; --i) {
    std::swap(items[i - 1], items[static_cast<std::size_t>(random.below(static_cast<int>(i)))]);
  }
}

// One cursor runs through the shuffled indices for all three kinds, so no chain is marked twice.
void mark_broken(Random& random, std::vector<Chain>& chains, const Damage& damage) {
  std::vector<std::size_t> order(chains.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  shuffle(random, order);
  std::size_t next = 0;
  for (const auto& [count, kind] :
       {std::pair{damage.link_zero, Break::kLinkZero},
        std::pair{damage.link_beyond, Break::kLinkBeyond}, std::pair{damage.loops, Break::kLoop}}) {
    for (int i = 0; i < count; ++i) {
      if (next == order.size()) throw std::invalid_argument("more broken chains than chains");
      chains[order[next++]].broken = kind;
    }
  }
}

// Block numbers in the order an editor hands them out while it works on several individuals'
// notes at once: each new block goes to one of the chains being written, picked at random.
int hand_out_blocks(Random& random, std::vector<Chain>& chains, int interleave) {
  std::vector<std::size_t> open;
  std::size_t next = 0;
  int block = 1;
  while (!open.empty() || next < chains.size()) {
    // At least one chain has to be open, or the pick below has nothing to choose from. With
    // interleave 1, chains of 2 and 3 blocks get blocks 1-2 and 3-5.
    while (std::ssize(open) < std::max(1, interleave) && next < chains.size())
      open.push_back(next++);
    const auto pick = static_cast<std::size_t>(random.below(static_cast<int>(open.size())));
    Chain& chain = chains[open[pick]];
    chain.blocks.push_back(block++);
    if (std::ssize(chain.blocks) == chain.length) {
      // The last open chain fills the gap; the pick is random, so the list needs no order.
      open[pick] = open.back();
      open.pop_back();
    }
  }
  return block - 1;
}

TextShape shape_of(Random& random, const GenerateOptions& options, const Chain& chain) {
  TextShape shape;
  shape.blocks = chain.length;
  // A mark in a broken chain would end the walk in the text, before it came to the bad last link.
  if (chain.broken != Break::kNone) {
    shape.ending = Ending::kNoMark;
  } else if (chain.length >= 2 && random.chance(options.split_percent)) {
    shape.ending = random.chance(50) ? Ending::kSplitOneTwo : Ending::kSplitTwoOne;
  }
  shape.strays = random.chance(options.stray_percent);
  shape.decoys = random.chance(options.decoy_percent);
  return shape;
}

std::uint16_t last_link(Random& random, const Chain& chain, int blocks) {
  switch (chain.broken) {
    case Break::kLinkBeyond:
      if (blocks >= kHighestBlock) throw std::invalid_argument("no block lies past the end");
      // With 100 blocks the file ends where block 101 would start, so 101 is the lowest link
      // beyond it.
      return static_cast<std::uint16_t>(random.between(blocks + 1, kHighestBlock));
    case Break::kLoop:
      return static_cast<std::uint16_t>(
          chain.blocks[static_cast<std::size_t>(random.below(chain.length))]);
    // Both kinds end on link 0; they differ in the text, which has no mark for kLinkZero.
    case Break::kNone:
    case Break::kLinkZero:
      break;
  }
  return 0;
}

void write_chain(Random& random, DataSet& set, const Chain& chain, const TextShape& shape,
                 int blocks) {
  const Bytes text = chain_text(random, shape);
  for (std::size_t i = 0; i < chain.blocks.size(); ++i) {
    const std::uint16_t link = i + 1 < chain.blocks.size()
                                   ? static_cast<std::uint16_t>(chain.blocks[i + 1])
                                   : last_link(random, chain, blocks);
    set_block(set, chain.blocks[i], link, std::span(text).subspan(i * kTextSize, kTextSize));
  }
  set_notes_pointer(set, chain.rin, static_cast<std::uint16_t>(chain.blocks.front()));
}

std::vector<int> add_bad_pointers(Random& random, DataSet& set, int individuals, int count) {
  // Each RIN is taken once and repeats are drawn again, so a higher count would loop forever.
  if (count > individuals) throw std::invalid_argument("more bad pointers than individuals");
  std::vector<int> rins;
  while (std::ssize(rins) < count) {
    const int rin = random.between(1, individuals);
    if (std::find(rins.begin(), rins.end(), rin) != rins.end()) continue;
    set_notes_pointer(set, rin, static_cast<std::uint16_t>(0x8000 + random.below(0x8000)));
    rins.push_back(rin);
  }
  std::sort(rins.begin(), rins.end());
  return rins;
}

}  // namespace

Generated generate(const GenerateOptions& options) {
  if (options.individuals < 0 || options.blocks < 0 || options.blocks > kHighestBlock ||
      options.longest_chain < 1) {
    throw std::invalid_argument("individuals, blocks or chain length out of range");
  }
  Random random(options.seed);
  std::vector<Chain> chains =
      options.blocks == 0 ? plan_per_individual(random, options) : plan_to_fill(random, options);
  mark_broken(random, chains, options.damage);
  const int used = hand_out_blocks(random, chains, options.interleave);
  // The plan can run out of individuals first: 2 individuals with chains of up to 6 use at most 12
  // of 100 blocks, and the rest get leftover text below.
  const int blocks = std::max(used, options.blocks);
  if (blocks > kHighestBlock)
    throw std::invalid_argument("the chains need more blocks than can be reached");

  Generated out{
      blank_data_set(options.individuals, blocks), {}, {}, static_cast<int>(chains.size()), 0};
  for (const Chain& chain : chains) {
    const TextShape shape = shape_of(random, options, chain);
    write_chain(random, out.set, chain, shape, blocks);
    if (shape.ending == Ending::kSplitOneTwo || shape.ending == Ending::kSplitTwoOne)
      ++out.split_marks;
  }
  for (int block = used + 1; block <= blocks; ++block) {
    set_block(out.set, block, 0, leftover_text(random));
  }
  out.bad_pointer_rins =
      add_bad_pointers(random, out.set, options.individuals, options.damage.bad_pointers);
  for (const Chain& chain : chains) {
    // A bad pointer hides the chain behind it, so its RIN is listed only as a bad pointer. The
    // search needs the sorted order add_bad_pointers returns.
    const bool overwritten =
        std::binary_search(out.bad_pointer_rins.begin(), out.bad_pointer_rins.end(), chain.rin);
    if (chain.broken != Break::kNone && !overwritten) out.broken_rins.push_back(chain.rin);
  }
  std::sort(out.broken_rins.begin(), out.broken_rins.end());
  return out;
}

}  // namespace vornel::dataset
