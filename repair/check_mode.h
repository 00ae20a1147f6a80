// The check of a data set: the repair's own walk over every notes chain, on files opened so
// that nothing can be written or created, and a report of what a repair would change.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "repair/check_report.h"
#include "services/charset/host_charset.h"
#include "services/files/host_file_system.h"
#include "services/text.h"

namespace vornel {

// The report, or why the data set cannot be read (one line, without the program's name).
struct CheckResult {
  std::optional<CheckReport> report;
  Text failure;
  std::string folder;  // where the data set was found, on the host
};

// entry: the data path as it would be typed at the prompt; it goes through the same rules.
// host_path: the host's own path that the entry stands for, when the entry cannot spell it
// (given_path.h). A missing INDIV2.DAT is a failure: a repair would create it, and there is
// nothing to check.
[[nodiscard]] CheckResult check_data_set(HostFileSystem& host, const Text& entry,
                                         const std::optional<std::string>& host_path = {});

// The whole check command: the report's lines on out, or "vornel10: " and the failure on
// errors, both in the streams' character set (the locale's on Linux; UTF-8 on Windows, whose
// text stream writes it as the console, a file or a pipe takes it). Returns the exit status: the
// report's, or 2 when the data set cannot be read or the report cannot be written.
// summary_only: the counts alone, without the folder and the findings.
[[nodiscard]] int run_check(HostFileSystem& host, const Text& entry, const HostCharset& streams,
                            std::ostream& out, std::ostream& errors, bool summary_only = false,
                            const std::optional<std::string>& host_path = {});

inline constexpr int kCheckUnreadable = 2;

}  // namespace vornel
