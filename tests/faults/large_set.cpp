// The large data set and its repair; the write order comes from a clean run in-process.
#include "tests/faults/large_set.h"

#include "tests/faults/whole_run.h"
#include "tools/dataset/generate.h"

namespace vornel::testing {

namespace {

LargeSet make_large_set() {
  dataset::GenerateOptions options;
  options.seed = 50000;
  options.individuals = 50000;
  options.blocks = dataset::kHighestBlock;
  LargeSet large;
  large.set = dataset::generate(options).set;
  large.repaired = dataset::expected_repair(large.set);
  large.write_order = written_records(WholeRun().run(large.set).log);
  large.progress = "**** STANDBY ****\r\nChecking Notes for RIN#  \r\n";
  for (int rin : large.repaired.repaired) large.progress += " " + std::to_string(rin) + " \r\n";
  large.progress += "**** ALL DONE ****\r\n";
  return large;
}

}  // namespace

const LargeSet& large_set() {
  static const LargeSet large = make_large_set();
  return large;
}

}  // namespace vornel::testing
