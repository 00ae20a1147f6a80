// The in-process run of the whole program.
#include "tests/repair/program_run.h"

#include <stdexcept>

#include "repair/run_sequence.h"
#include "tests/support/report_text.h"
#include "tests/support/scratch_path.h"
#include "tools/dataset/files.h"

namespace vornel::testing {

namespace {

// The screen tests expect a typed data path to fit the rows they read (the prompt and a
// folder of its own below the temporary folder on one row), so a TMPDIR longer than this is
// passed over for /tmp.
constexpr std::size_t kLongestBase = 20;

std::filesystem::path typable_base() {
  std::filesystem::path base = temporary_folder();
  return base.string().size() <= kLongestBase ? base : std::filesystem::path("/tmp");
}

}  // namespace

TempFolder::TempFolder() : path_(make_scratch_folder("vn", typable_base())) {}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

ProgramRun::ProgramRun(bool terminal) : keys(terminal), sink(terminal), terminal_(terminal) {}

ProgramRun& ProgramRun::type_path(const std::string& entry) {
  keys.type({"k"});
  if (terminal_) {
    keys.type_bytes(entry);
    keys.type({"\r"});
  } else {
    keys.add_line(entry);
  }
  return *this;
}

ProgramRun& ProgramRun::type(std::initializer_list<Text> more) {
  keys.type(more);
  return *this;
}

RunOutcome ProgramRun::run() {
  RecordFiles files(*used_host, errors);
  RunOutcome outcome = RunEnding(console, files, errors, std::chrono::milliseconds{0}).run([&] {
    run_notes_repair(console, files, errors);
  });
  if (files.any_open() || host.open_descriptors() != 0) {
    throw std::logic_error("a file was left open at the end of the run");
  }
  return outcome;
}

std::vector<int> ProgramRun::shown_rins() const {
  return testing::shown_rins(sink.stream());
}

void write_set(const TempFolder& folder, const dataset::DataSet& set) {
  dataset::write_data_set(folder.path(), set);
}

dataset::DataSet read_set(const TempFolder& folder) {
  return dataset::read_data_set(folder.path());
}

}  // namespace vornel::testing
