// A host file system that can only read: every open that asks for write access or would create
// or truncate a file is refused as access is, and no write reaches the host. The record-file
// services on it look names up and read records exactly as on the real host, and a random open
// falls back to read-only access, so a data set can be read with the program's own rules while
// nothing can change it.
#pragma once

#include "services/files/host_file_system.h"

namespace vornel {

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
