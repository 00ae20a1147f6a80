// The whole run with its host stack: the fault-injecting host, which writes down every call, over
// the real host (through a read-only notes file when asked).
#include "tests/faults/whole_run.h"

#include <algorithm>
#include <cctype>

#include "tests/support/fault_injecting_host.h"
#include "tests/support/read_only_file_host.h"
#include "tests/support/report_text.h"
#include "tools/dataset/files.h"

namespace vornel::testing {

namespace fs = std::filesystem;

namespace {

// Has to stay spelled as in kEntered and kNotFound, which hold the same path as part of the
// expected screen text.
const Text kTyped = "paf";

// A file's bytes; none when it is not there (a test may have taken it away).
dataset::Bytes read_if_there(const fs::path& path) {
  return fs::exists(path) ? dataset::read_file(path) : dataset::Bytes{};
}

}  // namespace

// The signal test needs more than seven records written by this set's repair, and the clean run
// test needs at least one split mark, so check both when changing these numbers.
dataset::Generated small_set() {
  dataset::GenerateOptions options;
  options.seed = 11;
  options.individuals = 30;
  options.longest_chain = 3;
  options.split_percent = 50;
  options.interleave = 3;
  return dataset::generate(options);
}

// The working directory belongs to the whole process, so the old one is saved before the change,
// and objects whose lives overlap must end in reverse order.
WholeRun::WholeRun(RunSetup setup) : setup_(setup), saved_directory_(fs::current_path()) {
  fs::current_path(root_.path());
}

WholeRun::~WholeRun() {
  std::error_code ignored;
  // Runs before root_ is destroyed, so the process has left the folder by then; the error_code
  // form keeps a failure from throwing out of the destructor.
  fs::current_path(saved_directory_, ignored);
}

fs::path WholeRun::data_folder() const {
  return root_.path() / (setup_.lower_case_names ? "paf" : "PAF");
}

std::string WholeRun::name(const char* dos_name) const {
  std::string host_name = dos_name;
  if (setup_.lower_case_names) {
    for (char& c : host_name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return host_name;
}

// Both files are written again on each call, so one object can serve many runs, each starting from
// the same bytes.
RunRecord WholeRun::run(const dataset::DataSet& set, const FaultPlan& plan, const CallHook& hook) {
  fs::create_directories(data_folder());
  dataset::write_file(data_folder() / name(dataset::kIndividualsName), set.individuals);
  dataset::write_file(data_folder() / name(dataset::kNotesName), set.notes);
  ProgramRun program;
  program.type_path(kTyped).type({"r"});
  program.keys.type_bytes(kTyped).type({"\r"}).end_input();
  ReadOnlyFileHost read_only(program.posix, name(dataset::kNotesName));
  // The read-only layer sits beneath the fault-injecting one, so a write it refuses is still
  // logged.
  HostFileSystem& base = setup_.read_only_notes ? static_cast<HostFileSystem&>(read_only)
                                                : static_cast<HostFileSystem&>(program.posix);
  FaultInjectingHostFileSystem faulty(base, hook);
  program.used_host = &faulty;
  if (plan) plan(faulty);

  RunRecord record;
  record.outcome = program.run();
  record.transcript = program.transcript();
  record.notes = program.errors.notes().lines();
  // Read straight from the disk, past the faulty host, so planned faults cannot spoil the result
  // and the log gains no calls.
  record.after = {read_if_there(data_folder() / name(dataset::kIndividualsName)),
                  read_if_there(data_folder() / name(dataset::kNotesName))};
  record.log = faulty.log();
  record.open_descriptors = faulty.open_descriptors();
  for (const auto& entry : fs::directory_iterator(data_folder())) {
    record.folder_names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no fixed order, and tests compare these lists between runs.
  std::sort(record.folder_names.begin(), record.folder_names.end());
  return record;
}

bool ends_with_no_resume(const std::string& transcript) {
  std::optional<std::size_t> end = end_of_no_resume_report(transcript);
  return end.has_value() && transcript.substr(*end) == kClosingPrompt;
}

std::string after_last_entry(const std::string& transcript) {
  std::size_t at = transcript.rfind(kEntered);
  return at == std::string::npos ? transcript : transcript.substr(at + kEntered.size());
}

std::vector<int> written_records(const std::vector<LoggedCall>& log) {
  std::vector<int> records;
  for (const LoggedCall& call : log) {
    if (call.kind == HostCall::kPwrite) {
      // Records count from 1: a write at an offset of two blocks gives 2 + 1 = 3. Refused writes
      // count too.
      records.push_back(static_cast<int>(call.offset / dataset::kBlockSize) + 1);
    }
  }
  return records;
}

}  // namespace vornel::testing
