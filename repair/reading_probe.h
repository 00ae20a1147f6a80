// The existence check of the forgiving readings of a path entry (path_readings.h): which reading
// after the entry as typed names a folder whose NOTES2.DAT opens for input and holds more than
// one byte. Nothing is written or made; the error state is left as the entry's own check left
// it, so that a failure of that check goes on to the error trap as if nothing else were tried.
#pragma once

#include <optional>
#include <string>

#include "repair/held_data_set.h"
#include "repair/path_readings.h"
#include "services/charset/host_charset.h"
#include "services/files/record_files.h"
#include "services/runtime/error_state.h"
#include "services/text.h"

namespace vornel {

// The data path (ending in a backslash) of the first reading after the entry itself that passes
// the existence check, or nullopt. Tries nothing while a file is open (the entry's own check
// failed half way). The reading that passes is left held, its folder and its NOTES2.DAT, as
// the check of the data set the run goes on with.
[[nodiscard]] std::optional<Text> data_path_of_another_reading(HeldDataSet& held,
                                                               RecordFiles& files,
                                                               ErrorState& errors,
                                                               const Text& entry,
                                                               const HomeFolder& home);

// The same for a host path given whole (path_readings.h), which the entry could not spell: the
// data path that shows the first reading of the host path after the path itself whose folder
// passes the check, held as the folder that data path stands for; nullopt when none does.
[[nodiscard]] std::optional<Text> data_path_of_another_host_reading(
    HeldDataSet& held, RecordFiles& files, ErrorState& errors, const std::string& host_path,
    const HostCharset& names, const HomeFolder& home);

// The home folder as the readings use it, from the value of its variable in the host's names
// (the platform's home_folder_variable_value), turned from the host's names' character set
// into the program's (empty when it cannot be).
[[nodiscard]] HomeFolder home_folder_of(const std::string& host_value, const HostCharset& names);

}  // namespace vornel
