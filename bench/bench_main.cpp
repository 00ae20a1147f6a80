// vornel-bench [--program PATH] [--dir DIR] [--individuals N] [--runs R] [--seed S]
// Measures a repair of a large data set: the program with its standard streams redirected, the
// program on an 80x25 pseudo-terminal, and the floor (the bare reads and writes) beside them;
// then script lines of 1, 4 and 16 MB read by the program.
// The program is looked for next to this tool and one folder up; the data set goes into
// DIR (default: benchset/ one folder up from this tool). Not a test: `make bench` runs it.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/data_files.h"
#include "bench/floor_pass.h"
#include "bench/long_lines.h"
#include "bench/measure.h"
#include "bench/report.h"

namespace vornel::bench {
namespace {

namespace fs = std::filesystem;

struct Arguments {
  std::string program;
  std::string folder;
  int runs = 5;
  dataset::GenerateOptions options;
};

fs::path own_folder() {
  std::error_code error;
  return fs::read_symlink("/proc/self/exe", error).parent_path();
}

std::string find_program() {
  for (const fs::path& candidate :
       {own_folder() / "vornel10", own_folder().parent_path() / "vornel10"}) {
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return (own_folder().parent_path() / "vornel10").string();
}

template <typename Number>
bool parse_number(std::string_view text, Number& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

bool parse_arguments(int argc, char** argv, Arguments& args) {
  args.options.seed = 20261222;
  args.options.individuals = 200000;
  args.options.blocks = dataset::kHighestBlock;
  args.options.longest_chain = 4;
  args.options.interleave = 8;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view key = argv[i];
    const char* value = argv[i + 1];
    const bool ok = key == "--program"       ? (args.program = value, true)
                    : key == "--dir"         ? (args.folder = value, true)
                    : key == "--individuals" ? parse_number(value, args.options.individuals)
                    : key == "--runs"        ? parse_number(value, args.runs) && args.runs > 0
                    : key == "--seed"        ? parse_number(value, args.options.seed)
                                             : false;
    if (!ok) return false;
  }
  if (argc % 2 == 0) return false;
  if (args.program.empty()) args.program = find_program();
  if (args.folder.empty()) args.folder = (own_folder().parent_path() / "benchset").string();
  args.folder = fs::absolute(args.folder).lexically_normal().string();
  return true;
}

using Run = std::function<Measured()>;

// One run on a fresh copy of the data set, checked against the expected repair.
ModeResult run_once(const Arguments& args, const Run& run) {
  reset_data_set(args.folder);
  ModeResult one{run(), false, args.runs};
  one.repaired = repaired_as_expected(args.folder);
  return one;
}

// Takes turns between the modes, round after round, so that each meets the machine in the
// same state; keeps each mode's run with the median time.
std::vector<ModeResult> measure_modes(const Arguments& args, const std::vector<Run>& modes) {
  std::vector<std::vector<ModeResult>> all(modes.size());
  for (int round = 0; round < args.runs; ++round) {
    for (std::size_t m = 0; m < modes.size(); ++m) all[m].push_back(run_once(args, modes[m]));
  }
  std::vector<ModeResult> medians;
  for (std::vector<ModeResult>& runs : all) {
    std::sort(runs.begin(), runs.end(), [](const ModeResult& a, const ModeResult& b) {
      return a.measured.seconds < b.measured.seconds;
    });
    medians.push_back(runs[runs.size() / 2]);
  }
  return medians;
}

int bench(const Arguments& args) {
  Results results;
  results.program = args.program;
  std::fprintf(stderr, "vornel-bench: making the data set in %s\n", args.folder.c_str());
  results.facts = make_data_set(args.folder, args.options);
  const std::string scratch = args.folder + "/run";
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  std::vector<Run> modes = {[&] {
    return run_redirected({self, "--floor", args.folder}, "", scratch + ".out", scratch + ".err");
  }};
  const bool have_program = access(args.program.c_str(), X_OK) == 0;
  if (have_program) {
    std::fprintf(stderr, "vornel-bench: measuring %s\n", args.program.c_str());
    // An empty line for the banner's key, then the data path and Enter.
    modes.push_back([&] {
      return run_redirected({args.program}, "\n" + args.folder + "\n", scratch + ".out",
                            scratch + ".err");
    });
    modes.push_back([&] { return run_on_terminal({args.program}, args.folder); });
  }
  rusage own{};
  getrusage(RUSAGE_SELF, &own);
  results.own_peak_kib = own.ru_maxrss;
  const std::vector<ModeResult> measured = measure_modes(args, modes);
  results.floor = measured[0];
  if (have_program) {
    results.redirected = measured[1];
    results.terminal = measured[2];
  }
  const bool reported = print_report(results);
  const bool lines_read = !have_program || measure_long_lines(args.program, scratch);
  return reported && lines_read ? 0 : 1;
}

}  // namespace
}  // namespace vornel::bench

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--floor")
    return vornel::bench::floor_pass(argv[2]);
  vornel::bench::Arguments args;
  if (!vornel::bench::parse_arguments(argc, argv, args)) {
    std::fputs(
        "usage: vornel-bench [--program PATH] [--dir DIR] [--individuals N] [--runs R] [--seed "
        "S]\n",
        stderr);
    return 2;
  }
  try {
    return vornel::bench::bench(args);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vornel-bench: %s\n", error.what());
    return 1;
  }
}
