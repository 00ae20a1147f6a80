// The plain lines a finished repair writes after its last screen, with every figure counted
// from the data set by the tests' own model of the repair (never from the program's counts):
// the individuals visited, those with notes, the blocks whose bytes the repair changes out of
// the blocks in NOTES2.DAT, and the chains it leaves as they are.
#pragma once

#include <cstddef>
#include <string>

#include "tools/dataset/expected_repair.h"
#include "tools/dataset/layout.h"

namespace vornel::testing {

// 1,024 for 1024.
inline std::string with_commas(std::size_t value) {
  std::string digits = std::to_string(value);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

inline std::string plural(std::size_t count, const char* one, const char* many) {
  return with_commas(count) + " " + (count == 1 ? one : many);
}

// folder: the data path as typed, without a final backslash. The lines as standard error gets
// them, each after "vornel10: ".
inline std::string summary_of(const std::string& folder, const dataset::DataSet& set) {
  const dataset::RepairResult model = dataset::expected_repair(set);
  const std::size_t records = set.individuals.size() / dataset::kIndividualSize;
  const std::size_t visited = records > 1 ? records - 1 : 0;
  std::size_t with_notes = 0;
  for (std::size_t rin = 1; rin <= visited; ++rin) {
    const std::size_t at = rin * dataset::kIndividualSize + 90;
    if (set.individuals[at] != 0 || set.individuals[at + 1] != 0) ++with_notes;
  }
  const std::size_t blocks = (set.notes.size() + dataset::kBlockSize - 1) / dataset::kBlockSize - 1;
  std::size_t changed = 0;
  for (std::size_t block = 1; block <= blocks; ++block) {
    for (std::size_t i = block * dataset::kBlockSize;
         i < (block + 1) * dataset::kBlockSize && i < model.notes.size(); ++i) {
      const unsigned char before = i < set.notes.size() ? set.notes[i] : 0;
      if (before != model.notes[i]) {
        ++changed;
        break;
      }
    }
  }
  std::string lines = "vornel10: Repaired the notes in " + folder + ": " +
                      plural(visited, "individual", "individuals") + " visited, " +
                      with_commas(with_notes) + " with notes.\n";
  const std::string of_blocks = "of the " + plural(blocks, "block", "blocks") + " in NOTES2.DAT";
  if (changed == 0) {
    lines += "vornel10: No notes held stray bytes: none " + of_blocks + " was changed.\n";
  } else {
    lines += "vornel10: Cleared stray bytes behind the end of " + plural(changed, "note", "notes") +
             " (" + with_commas(changed) + " " + of_blocks +
             " changed); no note text was changed.\n";
  }
  if (!model.unchanged.empty()) {
    lines += "vornel10: " +
             plural(model.unchanged.size(), "individual's notes were", "individuals' notes were") +
             " left as they were: their chains are broken (see vornel10 --check " + folder + ").\n";
  }
  if (changed > 0) lines += "vornel10: The changes are safely on the medium.\n";
  return lines;
}

}  // namespace vornel::testing
