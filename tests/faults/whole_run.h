// One whole run of the program in-process over a small generated data set, with chosen host
// faults planned before it starts, and everything a fault test looks at afterwards: the
// outcome, the transcript, both files, the host calls made, the descriptors left open and the
// names in the data folder. Also the texts the run's screens are checked by.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "services/ending/run_ending.h"
#include "services/files/host_file_system.h"
#include "tests/repair/program_run.h"
#include "tests/support/fault_injecting_host.h"
#include "tools/dataset/generate.h"

namespace vornel::testing {

// A few dozen individuals, chains of up to three blocks written a few at a time, split marks.
[[nodiscard]] dataset::Generated small_set();

struct RunRecord {
  RunOutcome outcome;
  std::string transcript;
  dataset::DataSet after;
  std::vector<LoggedCall> log;
  std::size_t open_descriptors = 0;
  std::vector<std::string> folder_names;
  std::vector<Text> notes;  // the plain lines the run kept for the user
};

using FaultPlan = std::function<void(FaultInjectingHostFileSystem&)>;

// The data folder PAF (or paf) lies in a fresh folder that is the working directory while the
// object lives, and is typed as "paf": the path is relative, so every open reads the working
// directory. The keys: the banner's key, the path, then R and the path once more should the
// not-found screen come, then the end of input.
struct RunSetup {
  bool read_only_notes = false;
  // The data folder and its files named in lower case, as copies made on this host often are,
  // rather than in their DOS form.
  bool lower_case_names = false;
};

class WholeRun {
 public:
  explicit WholeRun(RunSetup setup = {});
  ~WholeRun();
  WholeRun(const WholeRun&) = delete;
  WholeRun& operator=(const WholeRun&) = delete;

  // Writes the data set afresh and runs the program on it; the hook sees each host call
  // before it is made.
  [[nodiscard]] RunRecord run(const dataset::DataSet& set, const FaultPlan& plan = {},
                              const CallHook& hook = {});
  // The host folder of the data set, typed as "paf" at the prompt.
  [[nodiscard]] std::filesystem::path data_folder() const;

 private:
  [[nodiscard]] std::string name(const char* dos_name) const;

  RunSetup setup_;
  TempFolder root_;
  std::filesystem::path saved_directory_;
};

inline const std::string kEntered = "Enter Drive:\\path of your PAF Data Files: paf\r\n";
inline const std::string kNotFound =
    "\r\nNOTES2.DAT not found in paf\\\r\n\r\nPress <R>enter or <Q>uit \r\n";

// The transcript ends with the "No RESUME" report (a well-formed address) and the closing
// prompt.
[[nodiscard]] bool ends_with_no_resume(const std::string& transcript);
// What the transcript shows after the path was entered for the last time.
[[nodiscard]] std::string after_last_entry(const std::string& transcript);
// The records of NOTES2.DAT that a run wrote, in its order, from its log.
[[nodiscard]] std::vector<int> written_records(const std::vector<LoggedCall>& log);

}  // namespace vornel::testing
