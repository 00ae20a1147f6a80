// A whole run of the program in-process: scripted keys, a recording screen, the real host file
// system behind the fault-injecting seam, and a temporary folder for the data set.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "services/console/console.h"
#include "services/ending/run_ending.h"
#include "services/files/host_file_system.h"
#include "services/files/record_files.h"
#include "services/runtime/error_state.h"
#include "tests/support/fault_injecting_host.h"
#include "tests/support/native_host.h"
#include "tests/support/recording_sink.h"
#include "tests/support/scripted_keys.h"
#include "tools/dataset/layout.h"

namespace vornel::testing {

// A fresh folder under TMPDIR (under /tmp when TMPDIR is unset or longer than 20 characters)
// whose last name the program can type: eight characters, no blanks.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The folder as typed at the path prompt.
  std::string typed() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// Scripted keys with a user at the closing prompt: every discard of the keys typed ahead is
// followed by one more key, typed once the prompt is shown.
class PromptKeys : public fakes::ScriptedKeys {
 public:
  using ScriptedKeys::ScriptedKeys;
  void discard_typeahead() override {
    ScriptedKeys::discard_typeahead();
    type({"z"});
  }
};

class ProgramRun {
 public:
  // terminal: whether standard input and output are the terminal (both the same here).
  explicit ProgramRun(bool terminal = true);

  // Types the banner's key, then the entry and Enter at the path prompt.
  ProgramRun& type_path(const std::string& entry);
  // Types any further keys (the not-found choice, ...).
  ProgramRun& type(std::initializer_list<Text> keys);

  // Runs the whole program to its ending. The host can be replaced before (a decorator).
  // Throws when a file is left open at the end.
  [[nodiscard]] RunOutcome run();

  // A screen row, trailing blanks trimmed.
  [[nodiscard]] std::string row(int number) const { return sink.row(number); }
  // What a redirected standard output would hold.
  [[nodiscard]] const std::string& transcript() const { return sink.stream(); }
  // The RINs printed on the progress screen, in order.
  [[nodiscard]] std::vector<int> shown_rins() const;

  PromptKeys keys;
  fakes::RecordingSink sink;
  NativeTestHost posix;
  FaultInjectingHostFileSystem host{posix};
  HostFileSystem* used_host = &host;  // what the record files run on
  ErrorState errors;
  Console console{sink, keys, errors};

 private:
  bool terminal_;
};

// The data set's two files in a folder, and back.
void write_set(const TempFolder& folder, const dataset::DataSet& set);
[[nodiscard]] dataset::DataSet read_set(const TempFolder& folder);

}  // namespace vornel::testing
