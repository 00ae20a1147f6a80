// The message table of the numbered run-time errors.
#include <array>
#include <utility>

#include "services/runtime/run_error.h"

namespace vornel {

namespace {

// Pairs run-time error numbers with their fixed texts, which error_message searches from the
// front, so the rows may stand in any order. The array's size is written out: a row added without
// raising it does not compile.
constexpr std::array<std::pair<std::uint16_t, std::string_view>, 23> kMessages{{
    {error::kIllegalFunctionCall, "Illegal function call"},
    {error::kOutOfMemory, "Out of memory"},
    {error::kNoResume, "No RESUME"},
    {error::kDeviceTimeout, "Device timeout"},
    {error::kDeviceFault, "Device fault"},
    {error::kOutOfPaper, "Out of paper"},
    {error::kFieldOverflow, "FIELD overflow"},
    {error::kBadFileNameOrNumber, "Bad file name or number"},
    {error::kFileNotFound, "File not found"},
    {error::kBadFileMode, "Bad file mode"},
    {error::kFileAlreadyOpen, "File already open"},
    {error::kDeviceIoError, "Device I/O error"},
    {error::kDiskFull, "Disk full"},
    {error::kInputPastEndOfFile, "Input past end of file"},
    {error::kBadRecordNumber, "Bad record number"},
    {error::kBadFileName, "Bad file name"},
    {error::kTooManyFiles, "Too many files"},
    {error::kDeviceUnavailable, "Device unavailable"},
    {error::kPermissionDenied, "Permission denied"},
    {error::kDiskNotReady, "Disk not ready"},
    {error::kDiskMediaError, "Disk-media error"},
    {error::kPathFileAccessError, "Path/File access error"},
    {error::kPathNotFound, "Path not found"},
}};

}  // namespace

// The view returned points into a string literal, so it stays valid for the whole run and the
// caller need not copy it.
std::string_view error_message(std::uint16_t number) {
  for (const auto& [n, text] : kMessages) {
    if (n == number) return text;
  }
  // An empty view is the sign for a number not in the table; message_of tests for it and builds
  // "Error " and the number instead.
  return {};
}

}  // namespace vornel
