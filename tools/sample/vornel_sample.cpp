// vornel-sample DIR [--individuals N] [--seed S]
// Makes the sample data set that `make run` repairs: a few hundred individuals, notes chains of
// several blocks with stray bytes behind their marks, some split marks, some individuals
// without notes. Both files are replaced each time, so every run shows a real repair.
// Prints nothing but errors.
#include <charconv>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

#include "tools/dataset/files.h"
#include "tools/dataset/generate.h"

namespace {

constexpr const char* kUsage = "usage: vornel-sample DIR [--individuals N] [--seed S]\n";

template <typename Number>
bool parse_number(std::string_view text, Number& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

struct Arguments {
  std::string folder;
  vornel::dataset::GenerateOptions options;
};

bool parse_arguments(int argc, char** argv, Arguments& args) {
  args.options.seed = 1994;
  args.options.longest_chain = 5;
  args.options.split_percent = 25;
  args.options.stray_percent = 80;
  args.options.interleave = 6;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "--individuals" && has_value) {
      if (!parse_number(argv[++i], args.options.individuals) || args.options.individuals < 1 ||
          args.options.individuals > 9000) {
        std::fputs("vornel-sample: --individuals takes a number from 1 to 9000\n", stderr);
        return false;
      }
    } else if (arg == "--seed" && has_value) {
      if (!parse_number(argv[++i], args.options.seed)) {
        std::fputs("vornel-sample: --seed takes a whole number\n", stderr);
        return false;
      }
    } else if (args.folder.empty() && !arg.empty() && arg[0] != '-') {
      args.folder = arg;
    } else {
      std::fputs(kUsage, stderr);
      return false;
    }
  }
  if (args.folder.empty()) std::fputs(kUsage, stderr);
  return !args.folder.empty();
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  if (!parse_arguments(argc, argv, args)) return 2;
  try {
    vornel::dataset::write_data_set(args.folder, vornel::dataset::generate(args.options).set);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vornel-sample: %s\n", error.what());
    return 1;
  }
  return 0;
}
