// The check of a data set: the repair's own walk over every notes chain, on files opened so
// that nothing can be written or created, and a report of what a repair would change. The
// check reads through a host file system that can only read: every open that asks for write
// access or would create or truncate a file is refused as access is, and no write reaches the
// host. The record-file services on it look names up and read records exactly as on the real
// host, and a random open falls back to read-only access, so a data set can be read with the
// program's own rules while nothing can change it.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "repair/check_report.h"
#include "repair/path_readings.h"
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
// (path_readings.h). home: the home folder for the readings of the path. A missing INDIV2.DAT is
// a failure: a repair would create it, and there is nothing to check.
[[nodiscard]] CheckResult check_data_set(HostFileSystem& host, const Text& entry,
                                         const std::optional<std::string>& host_path = {},
                                         const HomeFolder& home = {});

// The whole check command: the report's lines on out, or "vornel10: " and the failure on
// errors, both in the streams' character set (the locale's on Linux; UTF-8 on Windows, whose
// text stream writes it as the console, a file or a pipe takes it). Returns the exit status: the
// report's, or 2 when the data set cannot be read or the report cannot be written.
// summary_only: the counts alone, without the folder and the findings.
[[nodiscard]] int run_check(HostFileSystem& host, const Text& entry, const HostCharset& streams,
                            std::ostream& out, std::ostream& errors, bool summary_only = false,
                            const std::optional<std::string>& host_path = {},
                            const HomeFolder& home = {});

inline constexpr int kCheckUnreadable = 2;

class ReadOnlyHostFileSystem : public ForwardingHostFileSystem {
 public:
  using ForwardingHostFileSystem::ForwardingHostFileSystem;

  [[nodiscard]] int open(const std::string& path, HostOpenMode mode) override;
  [[nodiscard]] int open_in(int folder, const std::string& name, HostOpenMode mode) override;
  // Reading takes no lock: the check must not keep the program that owns the data set out.
  [[nodiscard]] int lock(int, HostLock) override { return 0; }
  [[nodiscard]] std::int64_t pwrite(int fd, const char* bytes, std::size_t count,
                                    std::int64_t offset) override;
};

}  // namespace vornel
