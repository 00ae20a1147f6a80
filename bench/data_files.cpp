// Making, resetting and checking the benchmark's data set, file by file in small pieces.
#include "bench/data_files.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "tools/dataset/expected_repair.h"
#include "tools/dataset/files.h"

namespace vornel::bench {
namespace {

namespace fs = std::filesystem;

// The pristine copies are the source for every reset. No expected file exists for the individuals,
// because a correct repair leaves them alone and their pristine copy serves for the check.
constexpr const char* kPristineIndividuals = "INDIV2.ORG";
constexpr const char* kPristineNotes = "NOTES2.ORG";
constexpr const char* kExpectedNotes = "NOTES2.EXP";

// Runs in the child and returns its exit code. All files come from one generated set in memory, so
// the working files, the pristine copies and the expected notes belong together.
int write_all(const std::string& folder, const dataset::GenerateOptions& options, int facts_pipe) {
  const dataset::Generated made = dataset::generate(options);
  const fs::path dir(folder);
  dataset::write_data_set(dir, made.set);
  dataset::write_file(dir / kPristineIndividuals, made.set.individuals);
  dataset::write_file(dir / kPristineNotes, made.set.notes);
  dataset::write_file(dir / kExpectedNotes, dataset::expected_repair(made.set).notes);
  // The first block is left out of the count: a notes file of 10 blocks is reported as 9.
  const DataSetFacts facts{options.individuals, made.chains,
                           static_cast<int>(made.set.notes.size() / dataset::kBlockSize) - 1};
  // Sent last, so facts arrive only after the writing steps have returned. So small a struct
  // passes through a pipe in one piece, and one read can take it whole.
  return write(facts_pipe, &facts, sizeof facts) == sizeof facts ? 0 : 1;
}

bool same_bytes(const fs::path& a, const fs::path& b) {
  std::ifstream left(a, std::ios::binary);
  std::ifstream right(b, std::ios::binary);
  if (!left || !right) return false;
  char x[65536];
  char y[65536];
  // Files of 100,000 bytes compare as 65,536, then 34,464, then 0 bytes, which ends in true; two
  // empty files are equal at once. A length difference shows as unequal counts.
  for (;;) {
    left.read(x, sizeof x);
    right.read(y, sizeof y);
    if (left.gcount() != right.gcount()) return false;
    if (left.gcount() == 0) return true;
    if (!std::equal(x, x + left.gcount(), y)) return false;
  }
}

}  // namespace

DataSetFacts make_data_set(const std::string& folder, const dataset::GenerateOptions& options) {
  int facts_pipe[2];
  if (pipe(facts_pipe) != 0) throw std::runtime_error("cannot make a pipe");
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("cannot fork");
  if (pid == 0) {
    close(facts_pipe[0]);
    try {
      // _exit leaves without flushing the stdio buffers copied from the parent, whose pending
      // output would otherwise appear twice.
      _exit(write_all(folder, options, facts_pipe[1]));
    } catch (const std::exception& error) {
      std::fprintf(stderr, "vornel-bench: %s\n", error.what());
      _exit(1);
    }
  }
  // The parent must drop its own write end first: otherwise the read below would never see end of
  // file if the child died without sending facts.
  close(facts_pipe[1]);
  DataSetFacts facts;
  const bool got = read(facts_pipe[0], &facts, sizeof facts) == sizeof facts;
  close(facts_pipe[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("cannot make the data set in " + folder);
  }
  return facts;
}

void reset_data_set(const std::string& folder) {
  const fs::path dir(folder);
  // Without overwrite_existing the copy would fail on the file left by the previous run.
  fs::copy_file(dir / kPristineIndividuals, dir / dataset::kIndividualsName,
                fs::copy_options::overwrite_existing);
  fs::copy_file(dir / kPristineNotes, dir / dataset::kNotesName,
                fs::copy_options::overwrite_existing);
}

// A file that cannot be opened counts as a wrong repair, not as an error.
bool repaired_as_expected(const std::string& folder) {
  const fs::path dir(folder);
  return same_bytes(dir / dataset::kNotesName, dir / kExpectedNotes) &&
         same_bytes(dir / dataset::kIndividualsName, dir / kPristineIndividuals);
}

}  // namespace vornel::bench
