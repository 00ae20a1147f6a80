// The existence check over the readings of a path entry.
#include "repair/reading_probe.h"

#include "repair/data_path.h"
#include "repair/data_set_layout.h"
#include "repair/data_set_walk.h"
#include "services/runtime/run_error.h"

namespace vornel {

namespace {

// The existence check of one data path; any failure of it is only "no".
bool holds_notes(RecordFiles& files, ErrorState& errors, const Text& data_path) {
  try {
    return passes_existence_check(notes_file_length_for_input(files, errors, data_path));
  } catch (const RunError&) {
    try {
      files.close_files({paf::kNotesFile});
    } catch (const RunError&) {
      // Closed all the same.
    }
    return false;
  }
}

}  // namespace

std::optional<Text> data_path_of_another_reading(RecordFiles& files, ErrorState& errors,
                                                 const Text& entry, const HomeFolder& home) {
  if (files.any_open()) return std::nullopt;
  const ErrorState before = errors;
  const std::vector<Text> readings = path_readings(entry, home);
  // The entry as typed, the first reading, has had its check.
  for (std::size_t i = 1; i < readings.size(); ++i) {
    const Text data_path = normalise_data_path(readings[i]);
    if (holds_notes(files, errors, data_path)) return data_path;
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
