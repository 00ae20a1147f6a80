// Opening a located file on the host with the access its mode needs: the retries with less
// access of a random open, the creation of a missing file, and the checks that the object
// opened is a file the services can use. Every file is opened inside its folder, which the
// caller holds open. Every failure leaves no descriptor open.
#pragma once

#include <cstdint>
#include <string>

#include "services/files/host_file_system.h"

namespace vornel {

enum class FileMode { kInput, kOutput, kAppend, kRandom, kBinary };

// A file to open: the held folder it lies in, its entry there, and the entry a random open
// makes when the file is missing (empty where nothing may be made).
struct EntryInFolder {
  int folder = -1;
  std::string entry;
  std::string create_entry;
};

// What a random open does when the file is missing: make it (empty), or raise "File not found".
enum class MissingFile { kCreate, kNotFound };

struct HostOpen {
  int fd = -1;
  bool character_device = false;
  std::uint16_t error = 0;  // the error number to raise, 0 when fd is open
  HostAccess access = HostAccess::kRead;
  bool created = false;  // the random open made the file
  HostStatus status;     // the file as it was found once open
};

// Opens the entry. A random open makes a missing file at create_entry when missing allows it
// and create_entry names one; where it names none, a missing file is refused as access is.
[[nodiscard]] HostOpen open_on_host(HostFileSystem& host, const EntryInFolder& at, FileMode mode,
                                    MissingFile missing = MissingFile::kCreate);

}  // namespace vornel
