// Fuzz target: the whole program in-process over a random INDIV2.DAT and NOTES2.DAT on the
// in-memory host, its keys scripted (the banner's key, the data path, Q at the not-found screen,
// a key at the closing prompt). The input: a flags byte, the length of INDIV2.DAT (16 bits), its
// bytes, and the bytes of NOTES2.DAT. Flags: 1 folds every notes pointer and block link below
// 32768 into the blocks of the file and the two after it, so that chains are long, loop and run
// off the end; 2 leaves INDIV2.DAT out; 4 makes NOTES2.DAT read-only; 8 gives the files and
// their folder lower-case names; 16 runs with redirected input and output.
// Properties: the run ends, within a bound on its host calls; NOTES2.DAT afterwards is what the
// independent model of the repair says, written only in whole blocks, once per individual the
// model repairs, whose RINs the progress screen shows; INDIV2.DAT is unchanged; the run ends the
// way the model says (a fatal report for a bad pointer or a read-only file it must write); no
// file is left open; the screen's cursor stays on the screen throughout.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "repair/run_sequence.h"
#include "repair/run_summary.h"
#include "services/console/console.h"
#include "services/ending/run_ending.h"
#include "services/files/record_files.h"
#include "services/runtime/error_state.h"
#include "tests/fuzz/checked_screen.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/support/memory_host_file_system.h"
#include "tests/support/report_text.h"
#include "tests/support/scripted_keys.h"
#include "tools/dataset/expected_repair.h"
#include "tools/dataset/layout.h"

namespace vornel::fuzz {
namespace {

constexpr std::uint8_t kFold = 1, kNoIndividuals = 2, kReadOnly = 4, kLowerCase = 8,
                       kRedirected = 16;
constexpr std::size_t kMostNotesBytes = 1 << 20;

// A user at the closing prompt: after the keys typed ahead are dropped, one more key comes.
class UserKeys : public fakes::ScriptedKeys {
 public:
  using ScriptedKeys::ScriptedKeys;
  void discard_typeahead() override {
    ScriptedKeys::discard_typeahead();
    type({"z"});
  }
};

dataset::Bytes bytes_of(const std::string& text) {
  return dataset::Bytes(text.begin(), text.end());
}

void fold(std::string& bytes, std::size_t offset, std::uint16_t modulus) {
  if (offset + 2 > bytes.size()) return;
  auto stored = static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[offset]) |
                                           static_cast<std::uint8_t>(bytes[offset + 1]) << 8);
  if (stored >= 0x8000) return;
  stored = static_cast<std::uint16_t>(stored % modulus);
  bytes[offset] = static_cast<char>(stored & 0xff);
  bytes[offset + 1] = static_cast<char>(stored >> 8);
}

// Pointers and links that name the blocks of the file, the block after it, or block 0.
void fold_into_file(std::string& individuals, std::string& notes) {
  const auto modulus = static_cast<std::uint16_t>(notes.size() / dataset::kBlockSize + 2);
  for (std::size_t at = dataset::kIndividualSize; at < individuals.size();
       at += dataset::kIndividualSize) {
    fold(individuals, at + dataset::kPointerOffset, modulus);
  }
  for (std::size_t at = dataset::kBlockSize; at < notes.size(); at += dataset::kBlockSize) {
    fold(notes, at, modulus);
  }
}

struct DataSetFiles {
  std::string folder;
  std::string notes_path;
  std::string individuals_path;
};

DataSetFiles files_in(bool lower_case) {
  if (lower_case) return {"/paf", "/paf/notes2.dat", "/paf/indiv2.dat"};
  return {"/PAF", "/PAF/NOTES2.DAT", "/PAF/INDIV2.DAT"};
}

struct Run {
  RunOutcome outcome;
  std::string stream;
};

Run run_program(MemoryHostFileSystem& host, bool terminal) {
  CheckedScreen screen(terminal);
  UserKeys keys(terminal);
  keys.type({"k"});
  if (terminal) {
    keys.type_bytes("C:\\PAF");
    keys.type({"\r"});
  } else {
    keys.add_line("C:\\PAF");
  }
  keys.type({"q"});
  ErrorState errors;
  Console console(screen, keys, errors);
  RecordFiles files(host, errors);
  RunOutcome outcome;
  try {
    outcome = RunEnding(console, files, errors, std::chrono::milliseconds{0}).run([&] {
      run_notes_repair(console, files, errors);
    });
  } catch (const fakes::ScriptExhausted&) {
    FUZZ_CHECK(false, "the program waited for a key that no user would be asked for");
  }
  FUZZ_CHECK(!files.any_open() && host.open_descriptors() == 0, "a file was left open");
  return {outcome, screen.stream()};
}

void check_writes(const MemoryHostFileSystem& host, const std::string& notes_path,
                  std::size_t expected) {
  FUZZ_CHECK(host.writes().size() == expected, std::to_string(host.writes().size()) +
                                                   " writes, the model makes " +
                                                   std::to_string(expected));
  for (const auto& write : host.writes()) {
    FUZZ_CHECK(write.path == notes_path, "a write to " + write.path);
    FUZZ_CHECK(write.count == dataset::kBlockSize && write.offset % 256 == 0 && write.offset >= 256,
               "a write of " + std::to_string(write.count) + " at " + std::to_string(write.offset));
  }
}

void check_repair(const MemoryHostFileSystem& host, const DataSetFiles& paths,
                  const std::string& individuals, bool has_individuals, const std::string& notes,
                  bool read_only, const Run& run) {
  const dataset::RepairResult model =
      dataset::expected_repair({bytes_of(individuals), bytes_of(notes)});
  const bool fatal = model.fatal_rin != 0 || (read_only && !model.repaired.empty());
  // A missing INDIV2.DAT is made empty and nothing is repaired: no success either.
  const int expected_status = fatal              ? exit_status::kFatalError
                              : !has_individuals ? exit_status::kNotRepaired
                                                 : exit_status::kNormal;
  FUZZ_CHECK(run.outcome.exit_status == expected_status,
             "exit status " + std::to_string(run.outcome.exit_status));
  const std::string after = host.file(paths.notes_path).value_or("(gone)");
  const std::string expected =
      read_only ? notes : std::string(model.notes.begin(), model.notes.end());
  FUZZ_CHECK(after == expected, "NOTES2.DAT differs from the model's repair");
  check_writes(host, paths.notes_path, read_only ? 0 : model.repaired.size());
  const std::string individuals_path =
      has_individuals ? paths.individuals_path : paths.folder + "/INDIV2.DAT";
  FUZZ_CHECK(host.file(individuals_path) == individuals, "INDIV2.DAT changed");
  const std::vector<int> expected_rins = read_only ? std::vector<int>{} : model.repaired;
  FUZZ_CHECK(vornel::testing::shown_rins(run.stream) == expected_rins,
             "the RINs shown are not those repaired");
  if (fatal) {
    FUZZ_CHECK(run.stream.find("No RESUME in line 400") != std::string::npos, "no report");
    return;
  }
  FUZZ_CHECK(run.stream.find("**** ALL DONE ****") != std::string::npos, "no final message");
  const bool named = run.stream.find(kBrokenChainsLabel) != std::string::npos;
  FUZZ_CHECK(named == !model.unchanged.empty(), "broken chains named wrongly");
}

}  // namespace
}  // namespace vornel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vornel;
  using namespace vornel::fuzz;
  FuzzInput input(data, size);
  const std::uint8_t flags = input.byte();
  std::string individuals = input.bytes(input.u16());
  std::string notes = input.bytes(kMostNotesBytes);
  if (flags & kFold) fold_into_file(individuals, notes);
  const bool has_individuals = (flags & kNoIndividuals) == 0;
  const bool read_only = (flags & kReadOnly) != 0;
  if (!has_individuals) individuals.clear();

  const DataSetFiles paths = files_in((flags & kLowerCase) != 0);
  MemoryHostFileSystem host;
  (void)host.add_file(paths.notes_path, notes, read_only);
  if (has_individuals) (void)host.add_file(paths.individuals_path, individuals);
  // Each individual's walk reads each block at most once; the rest of a run is a few calls.
  const std::int64_t blocks = static_cast<std::int64_t>(notes.size() / 256) + 2;
  const std::int64_t records = static_cast<std::int64_t>(individuals.size() / 92) + 1;
  host.limit_calls(2 * records * blocks + 200);

  Run run = run_program(host, (flags & kRedirected) == 0);
  if (notes.size() <= 1) {
    FUZZ_CHECK(run.stream.find("NOTES2.DAT not found in C:\\PAF\\") != std::string::npos,
               "no not-found screen");
    FUZZ_CHECK(host.writes().empty() && run.outcome.exit_status == exit_status::kNormal,
               "a run that found no notes file wrote or failed");
    return 0;
  }
  check_repair(host, paths, individuals, has_individuals, notes, read_only, run);
  return 0;
}
