// A small program for the read-only test: in its working directory it opens each name given
// for random access with 256-byte records and writes record 1, and prints one line per name:
// the name, the error number of the open (0 when it opened) and, when it opened, the error
// number of the write.
#include <cstdio>

#include "services/files/host_file_system.h"
#include "services/files/record_files.h"
#include "services/platform/posix/posix_host_file_system.h"
#include "services/runtime/run_error.h"

namespace {

std::uint16_t error_of(auto action) {
  try {
    action();
  } catch (const vornel::RunError& failure) {
    return failure.number;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  vornel::PosixHostFileSystem host;
  vornel::ErrorState errors;
  vornel::RecordFiles files(host, errors);
  for (int i = 1; i < argc; ++i) {
    std::uint16_t opened = error_of([&] { files.open_file("R", 1, argv[i], 256); });
    std::printf("%s %u", argv[i], static_cast<unsigned>(opened));
    if (opened == 0) {
      std::printf(" %u", static_cast<unsigned>(error_of([&] { files.write_record(1, 1); })));
      files.close_files({});
    }
    std::printf("\n");
  }
  return 0;
}
