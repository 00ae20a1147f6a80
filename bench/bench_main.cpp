// vornel-bench [--program PATH] [--dir DIR] [--individuals N] [--runs R] [--seed S]
// Measures a repair of a large data set and of a family-sized one: the program with its
// standard streams redirected, the program on an 80x25 pseudo-terminal, and the floor (the
// bare reads and writes and the one flush) beside them; then the time to the banner beside a
// bare program that shows it, and the family-sized set in a folder of 20,000 entries beside
// the same in one of 10. The program is looked for next to this tool and one folder up; the
// large data set goes into DIR (default: benchset/ one folder up from this tool), the others
// beside it; then script lines of 1, 4 and 16 MB read by the program. Not a test: `make bench`
// runs it.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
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
  int runs = 9;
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

// A mode measured on a data set: the run, and the folder whose repair it is checked against
// (none for a run that stops before the repair).
struct Mode {
  Run run;
  std::string folder;
};

// One run on a fresh copy of the data set, checked against the expected repair.
ModeResult run_once(const Arguments& args, const Mode& mode) {
  if (!mode.folder.empty()) reset_data_set(mode.folder);
  ModeResult one{mode.run(), mode.folder.empty(), args.runs};
  if (!mode.folder.empty()) one.repaired = repaired_as_expected(mode.folder);
  return one;
}

// Takes turns between the modes, round after round, so that each meets the machine in the
// same state; keeps each mode's run with the median time.
std::vector<ModeResult> measure_modes(const Arguments& args, const std::vector<Mode>& modes) {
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

std::string self_path() {
  return fs::read_symlink("/proc/self/exe").string();
}

// The floor, the program redirected, the program on a terminal and the floor again, on the data
// set in folder.
std::vector<Mode> repair_modes(const Arguments& args, const std::string& folder) {
  const std::string scratch = folder + "/run";
  const Mode floor = {[=] {
                        return run_redirected({self_path(), "--floor", folder}, "",
                                              scratch + ".out", scratch + ".err");
                      },
                      folder};
  std::vector<Mode> modes = {floor};
  if (access(args.program.c_str(), X_OK) != 0) return modes;
  // An empty line for the banner's key, then the data path and Enter.
  modes.push_back({[=] {
                     return run_redirected({args.program}, "\n" + folder + "\n", scratch + ".out",
                                           scratch + ".err");
                   },
                   folder});
  modes.push_back({[=] { return run_on_terminal({args.program}, folder); }, folder});
  modes.push_back(floor);
  return modes;
}

Results measure_set(const Arguments& args, const char* title, const DataSetFacts& facts,
                    const std::string& folder, double redirected_aim, double terminal_aim) {
  Results results;
  results.title = title;
  results.redirected_aim = redirected_aim;
  results.terminal_aim = terminal_aim;
  results.program = args.program;
  results.facts = facts;
  const std::vector<ModeResult> measured = measure_modes(args, repair_modes(args, folder));
  results.floor = measured[0];
  if (measured.size() == 4) {
    results.redirected = measured[1];
    results.terminal = measured[2];
    results.floor_again = measured[3];
  }
  return results;
}

// The family-sized data set, once in a folder with 10 entries and once in one with 20,000
// (a download folder); returns the data set's folder in each.
struct FamilyFolders {
  std::string beside_few;
  std::string beside_many;
};

void fill_folder(const fs::path& folder, int entries) {
  fs::create_directories(folder);
  for (int i = 1; i < entries; ++i) {  // the data set's own folder is the last entry
    const fs::path entry = folder / ("download-" + std::to_string(i) + ".txt");
    if (!fs::exists(entry)) std::ofstream(entry).put('x');
  }
}

FamilyFolders make_family_folders(const std::string& base) {
  FamilyFolders folders{base + "-beside-10/PAF", base + "-beside-20000/PAF"};
  fill_folder(fs::path(folders.beside_few).parent_path(), 10);
  fill_folder(fs::path(folders.beside_many).parent_path(), 20000);
  return folders;
}

dataset::GenerateOptions family_options(std::uint32_t seed) {
  dataset::GenerateOptions options;
  options.seed = seed;
  options.individuals = 5000;
  options.without_notes_percent = 75;
  options.longest_chain = 4;
  options.interleave = 8;
  return options;
}

StartResults measure_start(const Arguments& args, const FamilyFolders& family) {
  const auto redirected_in = [&](const std::string& folder) {
    return Mode{[=] {
                  return run_redirected({args.program}, "\n" + folder + "\n", folder + "/run.out",
                                        folder + "/run.err");
                },
                folder};
  };
  const std::vector<Mode> modes = {{[] {
                                      return run_to_banner({self_path(), "--floor-banner"});
                                    },
                                    ""},
                                   {[&] { return run_to_banner({args.program}); }, ""},
                                   redirected_in(family.beside_few),
                                   redirected_in(family.beside_many)};
  const std::vector<ModeResult> measured = measure_modes(args, modes);
  return {measured[0], measured[1], measured[2], measured[3]};
}

int bench(const Arguments& args) {
  std::fprintf(stderr, "vornel-bench: making the data sets in %s*\n", args.folder.c_str());
  const DataSetFacts large = make_data_set(args.folder, args.options);
  const FamilyFolders family = make_family_folders(args.folder);
  const DataSetFacts family_facts =
      make_data_set(family.beside_few, family_options(args.options.seed));
  (void)make_data_set(family.beside_many, family_options(args.options.seed));
  const bool have_program = access(args.program.c_str(), X_OK) == 0;
  if (have_program) std::fprintf(stderr, "vornel-bench: measuring %s\n", args.program.c_str());
  rusage own{};
  getrusage(RUSAGE_SELF, &own);
  bool good = print_report(measure_set(args, "The large data set", large, args.folder, 1.05, 1.08));
  good = print_report(measure_set(args, "A family-sized data set", family_facts, family.beside_few,
                                  1.25, 1.35)) &&
         good;
  if (have_program) good = print_start_report(measure_start(args, family)) && good;
  print_explanation(own.ru_maxrss);
  if (have_program) good = measure_long_lines(args.program, args.folder + "/run") && good;
  return good ? 0 : 1;
}

}  // namespace
}  // namespace vornel::bench

int main(int argc, char** argv) {
  if (argc == 3 && std::string_view(argv[1]) == "--floor")
    return vornel::bench::floor_pass(argv[2]);
  if (argc == 2 && std::string_view(argv[1]) == "--floor-banner")
    return vornel::bench::floor_banner();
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
