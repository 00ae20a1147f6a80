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

struct OpenFile {
  FileMode mode = FileMode::kInput;
  int fd = -1;
  bool character_device = false;
  std::int16_t record_length = kDefaultRecordLength;
  Text name;  // as normalised at open
  std::shared_ptr<RecordBuffer> buffer;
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
  // The error number of a transfer or close refused with the errno.
  std::uint16_t refused(const OpenFile& file, int error, FileAction action) const;

  HostFileSystem& host;
  ErrorState& errors;
  DriveMap drives;
  std::array<std::optional<OpenFile>, kHighestFileNumber + 1> files;
};

}  // namespace vornel
