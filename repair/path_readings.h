// The paths a user gives, read as the program takes them. A path entry that names no folder
// holding NOTES2.DAT is read again as users paste paths: in quotes or with blanks around them,
// starting with the home folder's short forms, or naming a data file itself instead of its
// folder; the caller checks each reading in turn. A path given on the command line (PATH of
// "vornel10 PATH" and of "--check PATH") is the host's own path, shown at the path prompt by an
// entry: a character that code page 437 lacks (a folder named Søren or 家谱, dropped on the
// program) cannot stand in the entry, so it is shown as "?", and the host's path is kept beside
// the entry to be used when the entry is taken unchanged. Pure: the home folder is given (the
// platform reads its variable).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/charset/host_charset.h"
#include "services/text.h"

namespace vornel {

// How the home folder is written at the start of a path: "~" always, and the variable of the
// host's shells, "$HOME" on Linux and "%USERPROFILE%" on Windows.
struct HomeFolder {
  Text path;  // in the program's character set; empty when it is not known
  std::string_view variable = "$HOME";
  // The same folder in the host's own names (the locale's bytes, UTF-8 on Windows), for the
  // readings of a host path given whole, and of an entry when path is empty because code page
  // 437 cannot spell the folder; empty when it is not known.
  std::string host_path = {};
  // The character set of host_path.
  HostCharset names = HostCharset::code_page_bytes();
};

// The spelling of the home folder's variable in a path on the platform built for.
[[nodiscard]] std::string_view home_folder_variable();

// The entry as typed first, then each reading that differs from those before it, each built on
// the one before: without one pair of enclosing quotes ('...' or "..."); without leading and
// trailing blanks (and then without quotes inside them); with a leading "~" or home variable
// replaced by the home folder; the folder of a path whose last name is NOTES2.DAT or INDIV2.DAT
// in any letter case (".", the current folder, for the file's name alone).
[[nodiscard]] std::vector<Text> path_readings(const Text& entry, const HomeFolder& home);

struct GivenPath {
  Text entry;  // in code page 437, as the entry shows it
  // The host's own path, when the entry cannot spell it; nullopt when the entry is the path.
  std::optional<std::string> host;
  // The character set of the host's names, which the host path is in.
  HostCharset names = HostCharset::code_page_bytes();
};

// The shown form of a character that code page 437 lacks.
inline constexpr char kUnshownCharacter = '?';

// A host path in code page 437 as the screen can show it: each character code page 437 lacks
// as kUnshownCharacter. nullopt when its bytes are not valid in the names' set.
[[nodiscard]] std::optional<Text> shown_form_of_host_path(std::string_view host_path,
                                                          const HostCharset& names);

// The given path in the host's names' character set; nullopt when its bytes are not valid
// there (no character can be shown for them).
[[nodiscard]] std::optional<GivenPath> given_path_of(std::string_view host_path,
                                                     const HostCharset& names);

// The host path to use for an entry: the given host path when the entry is the one that shows
// it, unchanged; nullopt when the entry is to be taken as typed.
[[nodiscard]] std::optional<std::string> host_path_for_entry(const std::optional<GivenPath>& given,
                                                             const Text& entry);

}  // namespace vornel
