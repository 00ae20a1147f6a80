// The readings of a path entry that the program tries when the path as typed names no folder
// holding NOTES2.DAT: paths as users paste them, in quotes or with blanks around them, starting
// with the home folder's short forms, or naming a data file itself instead of its folder. Pure:
// the home folder is given (the platform reads its variable), and the caller checks each
// reading in turn.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "services/text.h"

namespace vornel {

// How the home folder is written at the start of a path: "~" always, and the variable of the
// host's shells, "$HOME" on Linux and "%USERPROFILE%" on Windows.
struct HomeFolder {
  Text path;  // in the program's character set; empty when it is not known
  std::string_view variable = "$HOME";
  // The same folder in the host's own names (the locale's bytes, UTF-8 on Windows), for the
  // readings of a host path given whole; empty when it is not known.
  std::string host_path = {};
};

// The spelling of the home folder's variable in a path on the platform built for.
[[nodiscard]] std::string_view home_folder_variable();

// The entry as typed first, then each reading that differs from those before it, each built on
// the one before: without one pair of enclosing quotes ('...' or "..."); without leading and
// trailing blanks (and then without quotes inside them); with a leading "~" or home variable
// replaced by the home folder; the folder of a path whose last name is NOTES2.DAT or INDIV2.DAT
// in any letter case (".", the current folder, for the file's name alone).
[[nodiscard]] std::vector<Text> path_readings(const Text& entry, const HomeFolder& home);

}  // namespace vornel
