// The existence check over the readings of a path entry.
#include "repair/reading_probe.h"

#include "repair/data_set_files.h"
#include "repair/data_set_layout.h"
#include "repair/held_data_set.h"
#include "services/runtime/run_error.h"

namespace vornel {

namespace {

// The existence check of one data path; any failure of it is only "no", and leaves no folder
// held.
bool holds_notes(HeldDataSet& held, RecordFiles& files, const Text& data_path) {
  try {
    if (passes_existence_check(held.check_notes_file(data_path))) return true;
  } catch (const RunError&) {
    try {
      files.close_files({paf::kNotesFile});
    } catch (const RunError&) {
      // Closed all the same.
    }
  }
  files.release_folder();
  return false;
}

}  // namespace

std::optional<Text> data_path_of_another_reading(HeldDataSet& held, RecordFiles& files,
                                                 ErrorState& errors, const Text& entry,
                                                 const HomeFolder& home) {
  if (files.any_open()) return std::nullopt;
  const ErrorState before = errors;
  const std::vector<Text> readings = path_readings(entry, home);
  // The entry as typed, the first reading, has had its check.
  for (std::size_t i = 1; i < readings.size(); ++i) {
    const Text data_path = normalise_data_path(readings[i]);
    if (holds_notes(held, files, data_path)) return data_path;
  }
  errors = before;
  return std::nullopt;
}

HomeFolder home_folder_of_environment(const HostCharset& names) {
  const std::string value = home_folder_variable_value();
  HomeFolder home;
  home.variable = home_folder_variable();
  if (auto typed = names.to_cp437(value)) home.path = *typed;
  return home;
}

}  // namespace vornel
