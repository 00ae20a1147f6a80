// The model of the repair pass: one plain walk per individual over a copy of NOTES2.DAT.
#include "tools/dataset/expected_repair.h"

#include <algorithm>
#include <set>

namespace vornel::dataset {
namespace {

enum class Walk { kRepaired, kBroken, kFatal };

// The individuals the pass visits: the file length over 92, kept in single precision; the
// records from 2 up to that count's whole part.
int last_rin(std::size_t length) {
  const auto count = static_cast<float>(static_cast<double>(length) / 92.0);
  return static_cast<int>(count) - 1;
}

// A whole record of the notes file; the part past the end reads as zero.
Bytes read_block(const Bytes& notes, int block) {
  Bytes record(kBlockSize, 0);
  const std::size_t start = block_offset(block);
  for (std::size_t i = 0; i < kBlockSize && start + i < notes.size(); ++i) {
    record[i] = notes[start + i];
  }
  return record;
}

void write_block(Bytes& notes, int block, const Bytes& record) {
  const std::size_t start = block_offset(block);
  notes.resize(std::max(notes.size(), start + kBlockSize), 0);
  std::copy(record.begin(), record.end(), notes.begin() + static_cast<std::ptrdiff_t>(start));
}

Walk walk_chain(Bytes& notes, int first) {
  std::set<int> met;
  int nuls = 0;  // NULs in a row at the end of the text read so far along this chain
  for (int block = first;;) {
    if (block < 0) return Walk::kFatal;
    if (block == 0 || block_offset(block) >= notes.size() || !met.insert(block).second) {
      return Walk::kBroken;
    }
    Bytes record = read_block(notes, block);
    for (std::size_t i = kTextOffset; i < kBlockSize; ++i) {
      nuls = record[i] == 0 ? nuls + 1 : 0;
      if (nuls == 3) {
        const std::size_t mark = std::max(kTextOffset, i - 2);
        std::fill(record.begin() + static_cast<std::ptrdiff_t>(mark), record.end(), 0);
        write_block(notes, block, record);
        return Walk::kRepaired;
      }
    }
    block = block_number(read_u16(record, 0));
  }
}

}  // namespace

RepairResult expected_repair(const DataSet& set) {
  RepairResult result{set.notes, {}, {}, 0};
  const int last = last_rin(set.individuals.size());
  for (int rin = 1; rin <= last; ++rin) {
    const int first = block_number(notes_pointer(set, rin));
    if (first == 0) continue;
    switch (walk_chain(result.notes, first)) {
      case Walk::kRepaired:
        result.repaired.push_back(rin);
        break;
      case Walk::kBroken:
        result.unchanged.push_back(rin);
        break;
      case Walk::kFatal:
        result.fatal_rin = rin;
        return result;
    }
  }
  return result;
}

}  // namespace vornel::dataset
