// The fixture of the tests on real files: a temporary folder that is drive D:, reached through
// the real host wrapped in the fault-injecting one, and the record-file services on top.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "services/files/host_file_system.h"
#include "services/files/record_files.h"
#include "services/runtime/error_state.h"
#include "services/runtime/run_error.h"
#include "tests/files/temp_folder.h"
#include "tests/support/fault_injecting_host.h"
#include "tests/support/native_host.h"

namespace vornel::testing_files {

// The error number an action raised, or 0 when it returned.
[[nodiscard]] inline std::uint16_t error_of(const std::function<void()>& action) {
  try {
    action();
  } catch (const RunError& failure) {
    return failure.number;
  }
  return 0;
}

class FilesTest : public ::testing::Test {
 protected:
  FilesTest() : posix_(folder_.path().generic_string()), host_(posix_), files_(host_, errors_) {}

  TempFolder folder_;
  NativeTestHost posix_;
  FaultInjectingHostFileSystem host_;
  ErrorState errors_;
  RecordFiles files_;
};

}  // namespace vornel::testing_files
