// Waiting for input on a descriptor without spinning, woken by the program's signals: the
// terminating ones end the wait by throwing Interrupted, a window size change just wakes it.
#pragma once

#include "services/keys/input_device.h"

namespace vornel {

// Waits at most timeout_ms (-1: no limit, 0: only looks). Throws Interrupted when a
// terminating signal has come, before or during the wait.
[[nodiscard]] InputReady wait_for_input(int fd, int timeout_ms);

}  // namespace vornel
