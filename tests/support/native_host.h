// The real host file system of the platform the tests run on, for tests on real files: on
// POSIX without the drive mappings of the test's environment, on Windows with the system's
// drives; either way drive D: can be given a folder of the test's own.
#pragma once

#include <optional>
#include <string>
#include <utility>

#ifdef _WIN32
#include "services/platform/win32/win32_host_file_system.h"
#else
#include "services/platform/posix/posix_host_file_system.h"
#endif

namespace vornel {

#ifdef _WIN32
class NativeTestHost : public Win32HostFileSystem {
 public:
  // D: is the folder when one is given (in place of a D: the system may have).
  explicit NativeTestHost(std::optional<std::string> drive_d = std::nullopt)
      : drive_d_(std::move(drive_d)) {}

  [[nodiscard]] std::optional<HostDrives> own_drives() override {
    std::optional<HostDrives> drives = Win32HostFileSystem::own_drives();
    if (drives && drive_d_) {
      std::erase_if(drives->roots, [](const auto& root) { return root.first == 'D'; });
      drives->roots.emplace_back('D', *drive_d_);
    }
    return drives;
  }

 private:
  std::optional<std::string> drive_d_;
};
#else
class NativeTestHost : public PosixHostFileSystem {
 public:
  explicit NativeTestHost(const std::optional<std::string>& drive_d = std::nullopt)
      : PosixHostFileSystem(drive_d ? "D=" + *drive_d : std::string()) {}
};
#endif

}  // namespace vornel
