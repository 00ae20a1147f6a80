// The open-file entries behind RecordFiles, shared by the files that implement its operations.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "services/files/file_open.h"
#include "services/files/host_errors.h"
#include "services/files/host_file_system.h"
#include "services/files/host_names.h"
#include "services/files/record_buffer.h"
#include "services/files/record_files.h"
#include "services/runtime/error_state.h"

namespace vornel {

inline constexpr std::int16_t kHighestFileNumber = 255;
inline constexpr std::int16_t kDefaultRecordLength = 128;

// The byte position of record n, which must fit in a signed 32-bit number.
std::int64_t record_position(std::int32_t record, std::int16_t record_length);

// A folder descriptor, closed when the last file opened in it is closed and the folder is no
// longer held.
class FolderHandle {
 public:
  FolderHandle(HostFileSystem& host, int fd) : host_(host), fd_(fd) {}
  ~FolderHandle() { (void)host_.close(fd_); }  // a folder has nothing to lose at its close
  FolderHandle(const FolderHandle&) = delete;
  FolderHandle& operator=(const FolderHandle&) = delete;
  [[nodiscard]] int fd() const { return fd_; }

 private:
  HostFileSystem& host_;
  int fd_;
};

// The folder the record files hold, its name as normalised (drive and folders), and the lookup
// that found it, which keeps the listings it read: every later open in the folder finds its
// name without listing a folder again.
struct HeldFolder {
  std::shared_ptr<FolderHandle> handle;
  Text name;
  std::string path;  // on the host
  // For a folder held by its host path: the data path it stands for.
  std::optional<Text> stands_for = std::nullopt;
  std::unique_ptr<HostNames> names;
};

struct OpenFile {
  FileMode mode = FileMode::kInput;
  int fd = -1;
  bool character_device = false;
  std::int16_t record_length = kDefaultRecordLength;
  Text name;  // as normalised at open
  std::shared_ptr<RecordBuffer> buffer;
  std::shared_ptr<FolderHandle> folder;  // the folder it was opened in
  std::string entry;                     // its entry there
  HostAccess access = HostAccess::kRead;
  bool created = false;
  HostFileId id;
  std::int64_t length_at_open = 0;
  std::int64_t written_end = 0;  // the end of the furthest record written
};

struct RecordFiles::Impl {
  Impl(HostFileSystem& host_in, ErrorState& errors_in);

  // The file open under the number, or nullptr (also for numbers outside 1 to 255).
  OpenFile* find(std::int16_t number);
  // The random file under the number, raising 52 when none is open and 54 for another mode.
  OpenFile& random_file(std::int16_t number);
  // Makes the entry of a file just opened, with a zero-filled record buffer; when memory runs
  // out the descriptor is closed again.
  void add_entry(std::int16_t number, OpenFile file);
  // Frees the number: its views read as empty from now on. The descriptor is not touched.
  void release(std::int16_t number);
  // The disk is full: the file is closed at once and the error raised.
  [[noreturn]] void disk_full(std::int16_t number);
  // The transfers of a record of the file open under the number, its number checked.
  void read_into(OpenFile& file, std::int32_t record);
  // The rest of a read at the position whose first transfer gave n (bytes or -errno).
  void finish_read(OpenFile& file, std::int64_t position, std::int64_t n);
  void write_from(std::int16_t number, OpenFile& file, std::int32_t record);
  // The error number of a transfer or close refused with the errno.
  std::uint16_t refused(const OpenFile& file, int error, FileAction action) const;
  // The folder of a name, opened to open the file in (or the held folder, when the name lies
  // there), and the file's entries in it. Raises the error of a name that cannot be found.
  struct Place;
  Place place_of(HostNames& names, const NormalisedName& normalised, FileAction action);
  // The normalised name of a name given to open: a name in a folder held by its host path is
  // that folder's entry, judged alone; any other is looked up from its drive.
  NormalisedName normalise(HostNames& names, const Text& name) const;
  // Opens the folder at the host path to hold it, raising the error of a folder not there.
  std::shared_ptr<FolderHandle> open_folder(const std::string& path, FileAction action);

  HostFileSystem& host;
  ErrorState& errors;
  DriveMap drives;
  std::optional<HeldFolder> held;
  std::array<std::optional<OpenFile>, kHighestFileNumber + 1> files;
};

}  // namespace vornel
