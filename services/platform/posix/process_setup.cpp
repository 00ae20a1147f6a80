// The process-wide settings of a run on a POSIX system.
#include "services/platform/posix/process_setup.h"

#include <clocale>

namespace vornel {

void set_up_process() {
  std::setlocale(LC_CTYPE, "");
}

}  // namespace vornel
