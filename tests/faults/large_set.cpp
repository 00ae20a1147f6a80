// The large data set and its repair; the write order comes from a clean run in-process, with
// redirected streams (no screen to keep up).
#include "tests/faults/large_set.h"

#include "tests/repair/program_run.h"
#include "tests/support/fault_injecting_host.h"
#include "tools/dataset/generate.h"

namespace vornel::testing {

namespace {

std::vector<int> write_order_of(const dataset::DataSet& set) {
  TempFolder folder;
  write_set(folder, set);
  ProgramRun program(false);
  program.type_path(folder.typed());
  std::vector<int> order;
  // Sits between the program and its own host and notes each pwrite as it is logged, so the order
  // is that of the calls, not of the record numbers.
  FaultInjectingHostFileSystem log(program.host, [&order](const LoggedCall& call) {
    if (call.kind == HostCall::kPwrite) {
      // Records count from 1 and blocks are 256 bytes: a write at offset 512 gives 512 / 256 + 1 =
      // record 3.
      order.push_back(static_cast<int>(call.offset / dataset::kBlockSize) + 1);
    }
  });
  // Must be set before the run; otherwise the calls bypass the log and the order stays empty.
  program.used_host = &log;
  (void)program.run();
  return order;
}

LargeSet make_large_set() {
  dataset::GenerateOptions options;
  options.seed = 50000;
  options.individuals = 50000;
  options.blocks = dataset::kHighestBlock;
  LargeSet large;
  large.set = dataset::generate(options).set;
  large.repaired = dataset::expected_repair(large.set);
  large.write_order = write_order_of(large.set);
  large.progress = "**** STANDBY ****\r\nChecking Notes for RIN#  \r\n";
  for (int rin : large.repaired.repaired) large.progress += " " + std::to_string(rin) + " \r\n";
  large.progress += "**** ALL DONE ****\r\n";
  return large;
}

}  // namespace

const LargeSet& large_set() {
  // Built on the first call, full repair run included; later calls return the same object, which
  // lives until the program exits.
  static const LargeSet large = make_large_set();
  return large;
}

}  // namespace vornel::testing
