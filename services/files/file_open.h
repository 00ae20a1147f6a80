// Opening a located file on the host with the access its mode needs: the retries with less
// access of a random open, the creation of a missing file, and the checks that the object
// opened is a file the services can use. Every failure leaves no descriptor open.
#pragma once

#include <cstdint>
#include <string>

#include "services/files/host_file_system.h"
#include "services/files/host_names.h"

namespace vornel {

enum class FileMode { kInput, kOutput, kAppend, kRandom, kBinary };

struct HostOpen {
  int fd = -1;
  bool character_device = false;
  std::uint16_t error = 0;  // the error number to raise, 0 when fd is open
};

// Opens the located path. A random open makes a missing file at the path's create_path, and
// only where the path's may_create allows it; where it does not, a missing file is refused as
// access is.
[[nodiscard]] HostOpen open_on_host(HostFileSystem& host, const HostPath& path, FileMode mode);

}  // namespace vornel
