// The numbered run-time errors and the other ways an operation can leave its caller for good.
// No service operation returns a status: a failure throws one of these.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vornel {

// The numbers of the run-time errors that the services raise.
namespace error {
inline constexpr std::uint16_t kIllegalFunctionCall = 5;
inline constexpr std::uint16_t kOutOfMemory = 7;
inline constexpr std::uint16_t kNoResume = 19;
inline constexpr std::uint16_t kDeviceTimeout = 24;
inline constexpr std::uint16_t kDeviceFault = 25;
inline constexpr std::uint16_t kOutOfPaper = 27;
inline constexpr std::uint16_t kFieldOverflow = 50;
inline constexpr std::uint16_t kBadFileNameOrNumber = 52;
inline constexpr std::uint16_t kFileNotFound = 53;
inline constexpr std::uint16_t kBadFileMode = 54;
inline constexpr std::uint16_t kFileAlreadyOpen = 55;
inline constexpr std::uint16_t kDeviceIoError = 57;
inline constexpr std::uint16_t kDiskFull = 61;
inline constexpr std::uint16_t kInputPastEndOfFile = 62;
inline constexpr std::uint16_t kBadRecordNumber = 63;
inline constexpr std::uint16_t kBadFileName = 64;
inline constexpr std::uint16_t kTooManyFiles = 67;
inline constexpr std::uint16_t kDeviceUnavailable = 68;
inline constexpr std::uint16_t kPermissionDenied = 70;
inline constexpr std::uint16_t kDiskNotReady = 71;
inline constexpr std::uint16_t kDiskMediaError = 72;
inline constexpr std::uint16_t kPathFileAccessError = 75;
inline constexpr std::uint16_t kPathNotFound = 76;
}  // namespace error

// A numbered run-time error, 1 to 255, raised by a failing operation.
struct RunError {
  std::uint16_t number;
};

[[noreturn]] inline void raise_error(std::uint16_t number) {
  throw RunError{number};
}

// The message printed for an error number; an empty view for a number without a message.
std::string_view error_message(std::uint16_t number);

// A break key (Ctrl-C) typed into read line. "*Break*" has been printed; the run ends.
struct BreakTyped {};

// A key wait found no more redirected input: the run ends before any repair, and says so.
struct InputEnded {};

// Read line's line of redirected input cannot be taken whole as the entry (too long, or
// holding what code page 437 or the locale's character set cannot give): the run ends before
// the entry is used. reason names the line and the problem.
struct LineRefused {
  std::string reason;
};

// The program's normal end (end run): every file is closed and the run ends with exit code 0.
struct RunEnded {};

[[noreturn]] inline void end_run() {
  throw RunEnded{};
}

// SIGTERM, SIGHUP or SIGINT came from outside the program.
struct Interrupted {
  int signal;
};

}  // namespace vornel
