// The data path: the drive and directory typed at the path prompt, made to end in a backslash,
// and the names of the data set files in it.
#pragma once

#include <string_view>

#include "services/text.h"

namespace vornel {

// One backslash is appended unless the entry already ends in one; an empty entry becomes "\".
// Nothing else changes: blanks, letter case and slashes stay as typed.
[[nodiscard]] Text normalise_data_path(const Text& entry);

// The name of a file of the data set: the data path followed by the file's own name.
[[nodiscard]] Text data_set_file_name(const Text& data_path, std::string_view file_name);

}  // namespace vornel
