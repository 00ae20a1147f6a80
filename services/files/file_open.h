// Opening a located file on the host with the access its mode needs: the retries with less
// access of a random open, the creation of a missing file, and the checks that the object
// opened is a file the services can use. Every failure leaves no descriptor open.
#pragma once

#include <cstdint>
#include <string>

#include "services/files/host_file_system.h"

namespace vornel {

enum class FileMode { kInput, kOutput, kAppend, kRandom, kBinary };

struct HostOpen {
  int fd = -1;
  bool character_device = false;
  std::uint16_t error = 0;  // the error number to raise, 0 when fd is open
};

// may_create: whether a random open may make the file when it seems missing. When it may not,
// a missing file is refused as access is.
[[nodiscard]] HostOpen open_on_host(HostFileSystem& host, const std::string& path, FileMode mode,
                                    bool may_create = true);

}  // namespace vornel
