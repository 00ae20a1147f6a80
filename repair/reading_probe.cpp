// The existence check over the readings of a path entry.
#include "repair/reading_probe.h"

#include "repair/data_set_files.h"
#include "repair/data_set_layout.h"
#include "repair/held_data_set.h"
#include "repair/path_readings.h"
#include "services/runtime/run_error.h"

namespace vornel {

namespace {

// The existence check of one data path (in the host folder it stands for, if given); any
// failure of it is only "no", and leaves no folder held.
bool holds_notes(HeldDataSet& held, RecordFiles& files, const Text& data_path,
                 const std::optional<std::string>& host_folder = std::nullopt) {
  try {
    if (passes_existence_check(held.check_notes_file(data_path, host_folder))) return true;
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

// The data path of the first of the host path's readings after the path itself that the
// filter admits and whose folder passes the check, held as the folder that data path stands for.
template <typename Admits>
std::optional<Text> first_host_reading_held(HeldDataSet& held, RecordFiles& files,
                                            const std::string& host_path, const HostCharset& names,
                                            const HomeFolder& home, Admits admits) {
  // The readings work on bytes that are ASCII where it matters (quotes, blanks, separators,
  // the data files' names), so they read the host's own bytes as they read an entry.
  const HomeFolder host_home{home.host_path, home.variable, home.host_path, home.names};
  const std::vector<Text> readings = path_readings(host_path, host_home);
  for (std::size_t i = 1; i < readings.size(); ++i) {
    if (!admits(readings[i])) continue;
    const std::optional<Text> shown = shown_form_of_host_path(readings[i], names);
    if (!shown) continue;
    const Text data_path = normalise_data_path(*shown);
    if (holds_notes(held, files, data_path, readings[i])) return data_path;
  }
  return std::nullopt;
}

// A home folder that code page 437 cannot spell (a letter such as the "ø" of Søren) is not
// expanded in the entry's own readings; an entry that starts with "~" or the home variable
// reaches it in the host's names instead. Only the readings that start with the home folder's
// host path are taken: the others are the entry's own readings, and an entry typed in code page
// 437 cannot spell the home folder itself.
std::optional<Text> reading_in_an_unspellable_home(HeldDataSet& held, RecordFiles& files,
                                                   const Text& entry, const HomeFolder& home) {
  if (!home.path.empty() || home.host_path.empty()) return std::nullopt;
  const std::optional<std::string> host_entry = home.names.to_host(entry);
  if (!host_entry) return std::nullopt;
  return first_host_reading_held(
      held, files, *host_entry, home.names, home,
      [&home](const Text& reading) { return reading.starts_with(home.host_path); });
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
  if (std::optional<Text> in_home = reading_in_an_unspellable_home(held, files, entry, home)) {
    return in_home;
  }
  errors = before;
  return std::nullopt;
}

std::optional<Text> data_path_of_another_host_reading(HeldDataSet& held, RecordFiles& files,
                                                      ErrorState& errors,
                                                      const std::string& host_path,
                                                      const HostCharset& names,
                                                      const HomeFolder& home) {
  if (files.any_open()) return std::nullopt;
  const ErrorState before = errors;
  std::optional<Text> reading = first_host_reading_held(held, files, host_path, names, home,
                                                        [](const Text&) { return true; });
  if (!reading) errors = before;
  return reading;
}

HomeFolder home_folder_of(const std::string& host_value, const HostCharset& names) {
  HomeFolder home;
  home.variable = home_folder_variable();
  home.host_path = host_value;
  home.names = names;
  if (auto typed = names.to_cp437(host_value)) home.path = *typed;
  return home;
}

}  // namespace vornel
