// The process-wide settings of a run on a POSIX system.
#include "services/platform/posix/process_setup.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>

namespace vornel {
namespace {

// Descriptors 0 to 2 are taken lowest first, so each open below lands on the closed one.
void open_closed_standard_streams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    // Should another number come back, the stream stays closed rather than be a stray file.
    if (opened >= 0 && opened != fd) close(opened);
  }
}

}  // namespace

void set_up_process() {
  open_closed_standard_streams();
  std::setlocale(LC_CTYPE, "");
}

}  // namespace vornel
