// The program's command line: no arguments for the interactive repair, or the one argument PATH
// (the repair, with the path prompt filled with PATH), or one of --check PATH [--summary],
// --keys[=LOG] (the key probe), --help and --version in the usual long-option form (an unambiguous
// abbreviation is taken, and --check=PATH too). The texts of the help, the version and the short
// usage. Pure.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "services/text.h"

namespace vornel {

enum class CommandKind { kRepair, kCheck, kKeys, kHelp, kVersion, kUsageError };

struct Command {
  CommandKind kind = CommandKind::kRepair;
  Text check_path = {};           // for kCheck
  Text error = {};                // for kUsageError: what is wrong, one line
  Text keys_log = {};             // for kKeys: the file that gets each line too; empty for none
  std::optional<Text> path = {};  // for kRepair: the path the prompt comes filled with
  bool summary = false;           // for kCheck: the counts alone (--summary)
  friend bool operator==(const Command&, const Command&) = default;
};

// The arguments after the program's name. Any mistake wins; then --help, then --version.
[[nodiscard]] Command parse_command_line(const std::vector<std::string_view>& arguments);

inline constexpr int kUsageStatus = 2;

[[nodiscard]] Text help_text();
[[nodiscard]] Text version_text();
// For a usage error on standard error: what is wrong, the usage line and where help is.
[[nodiscard]] Text usage_text(const Text& error);

}  // namespace vornel
