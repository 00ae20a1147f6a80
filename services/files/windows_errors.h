// The Windows system error codes that file calls give, read once, in one table, as the errno
// values of the host file system seam. The codes are the documented numbers, written here as
// constants of our own so that the table is pure code, testable on every host.
#pragma once

#include <cstdint>

namespace vornel {

namespace windows_error {
inline constexpr std::uint32_t kInvalidFunction = 1;
inline constexpr std::uint32_t kFileNotFound = 2;
inline constexpr std::uint32_t kPathNotFound = 3;
inline constexpr std::uint32_t kTooManyOpenFiles = 4;
inline constexpr std::uint32_t kAccessDenied = 5;
inline constexpr std::uint32_t kInvalidHandle = 6;
inline constexpr std::uint32_t kNotEnoughMemory = 8;
inline constexpr std::uint32_t kInvalidAccess = 12;
inline constexpr std::uint32_t kOutOfMemory = 14;
inline constexpr std::uint32_t kInvalidDrive = 15;
inline constexpr std::uint32_t kNoMoreFiles = 18;
inline constexpr std::uint32_t kWriteProtect = 19;
inline constexpr std::uint32_t kBadUnit = 20;
inline constexpr std::uint32_t kNotReady = 21;
inline constexpr std::uint32_t kBadCommand = 22;
inline constexpr std::uint32_t kCrc = 23;
inline constexpr std::uint32_t kBadLength = 24;
inline constexpr std::uint32_t kSeek = 25;
inline constexpr std::uint32_t kNotDosDisk = 26;
inline constexpr std::uint32_t kSectorNotFound = 27;
inline constexpr std::uint32_t kOutOfPaper = 28;
inline constexpr std::uint32_t kWriteFault = 29;
inline constexpr std::uint32_t kReadFault = 30;
inline constexpr std::uint32_t kGenFailure = 31;
inline constexpr std::uint32_t kSharingViolation = 32;
inline constexpr std::uint32_t kLockViolation = 33;
inline constexpr std::uint32_t kWrongDisk = 34;
inline constexpr std::uint32_t kSharingBufferExceeded = 36;
inline constexpr std::uint32_t kHandleEof = 38;
inline constexpr std::uint32_t kHandleDiskFull = 39;
inline constexpr std::uint32_t kNotSupported = 50;
inline constexpr std::uint32_t kBadNetPath = 53;
inline constexpr std::uint32_t kDevNotExist = 55;
inline constexpr std::uint32_t kNetworkAccessDenied = 65;
inline constexpr std::uint32_t kBadNetName = 67;
inline constexpr std::uint32_t kFileExists = 80;
inline constexpr std::uint32_t kInvalidParameter = 87;
inline constexpr std::uint32_t kDiskFull = 112;
inline constexpr std::uint32_t kInvalidName = 123;
inline constexpr std::uint32_t kNegativeSeek = 131;
inline constexpr std::uint32_t kBadPathname = 161;
inline constexpr std::uint32_t kAlreadyExists = 183;
inline constexpr std::uint32_t kFilenameExcedRange = 206;
inline constexpr std::uint32_t kDirectory = 267;
inline constexpr std::uint32_t kDeletePending = 303;
inline constexpr std::uint32_t kOperationAborted = 995;
inline constexpr std::uint32_t kNoMediaInDrive = 1112;
inline constexpr std::uint32_t kIoDevice = 1117;
inline constexpr std::uint32_t kDeviceNotConnected = 1167;
inline constexpr std::uint32_t kCantAccessFile = 1920;
inline constexpr std::uint32_t kCantResolveFilename = 1921;
inline constexpr std::uint32_t kUnrecognizedMedia = 1785;
inline constexpr std::uint32_t kDiskQuotaExceeded = 1295;
}  // namespace windows_error

// The errno (positive) that a Windows error code reads as; EIO for a code of no row, and for
// 0 (no error told), so that a failure is never read as success.
[[nodiscard]] int errno_of_windows_error(std::uint32_t code);

}  // namespace vornel
