// The data set the user named, held from the existence check to the last write: the folder is
// found once and held; the NOTES2.DAT that the random open reaches must be the one the check
// saw, have no other name, and not be INDIV2.DAT; both files are locked against other programs
// for the pass; and before the repair is called done, the name NOTES2.DAT must still lead to
// the file repaired, at the length the pass left it. Each refusal says in plain words what
// happened (the run's notes) and then raises the error that ends the run before any write.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "services/files/record_files.h"
#include "services/runtime/error_state.h"
#include "services/text.h"

namespace vornel {

// The plain lines of the refusals and endings, for the run's notes and the check's report.
// folder: the data path as the user typed it.
namespace held_words {
[[nodiscard]] Text replaced_after_check(const Text& folder);
[[nodiscard]] Text other_names(const Text& folder, std::uint64_t others);
[[nodiscard]] Text same_file(const Text& folder);
[[nodiscard]] Text in_use(std::string_view file, const Text& folder);
[[nodiscard]] Text changed_during_repair(const Text& folder, FileChange change);
[[nodiscard]] Text individuals_created(const Text& folder);
[[nodiscard]] Text individuals_link_dangling(const Text& folder);
[[nodiscard]] Text flush_unconfirmed(const Text& folder);
}  // namespace held_words

// The folder shown in the lines: the data path without the backslash the program appended.
[[nodiscard]] Text folder_shown(const Text& data_path);

class HeldDataSet {
 public:
  HeldDataSet(RecordFiles& files, ErrorState& errors) : files_(files), errors_(errors) {}

  // The existence check: holds the folder and opens NOTES2.DAT for input in it (both in the
  // check's own statement, so that a failure leads to the not-found screen), takes its length
  // and who it is, and closes it. Returns the length. host_folder: the host's own path of the
  // folder, which data_path stands for (a path given with characters code page 437 lacks).
  [[nodiscard]] std::int32_t check_notes_file(
      const Text& data_path, const std::optional<std::string>& host_folder = std::nullopt);
  // Opens NOTES2.DAT for random access in the held folder as file 1, never making it, and
  // makes sure it is the file the check saw, with no other name, locked for the pass.
  void open_notes_file(const Text& data_path);
  // Opens INDIV2.DAT as file 2 in the held folder (made empty when missing, which the notes
  // record as no success), refuses it when it is NOTES2.DAT under another name, and locks it
  // for reading.
  void open_individuals_file(const Text& data_path);
  // After the flush of NOTES2.DAT: refuses to call the repair done when another program has
  // renamed, replaced or resized it meanwhile. flushed: the medium confirmed the writes.
  void confirm_repair(const Text& data_path, bool flushed);

 private:
  // Says the line, then raises the error that ends the run there.
  [[noreturn]] void refuse(Text line, std::uint16_t number);

  RecordFiles& files_;
  ErrorState& errors_;
  HostFileId checked_;
};

}  // namespace vornel
