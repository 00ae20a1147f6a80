// The platform this program is built for, as main needs it: the real host file system, the
// handlers of the events that end or wake a run, the ending by such an event, the key probe,
// and the process-wide settings made before anything else. POSIX systems and Windows give
// the same names, so main reads the same on both.
#pragma once

#include <string>
#include <vector>

#include "services/platform/key_probe.h"

#ifdef _WIN32
#include "services/platform/win32/console_control.h"
#include "services/platform/win32/console_text_stream.h"
#include "services/platform/win32/own_window.h"
#include "services/platform/win32/process_setup.h"
#include "services/platform/win32/win32_host_file_system.h"
#else
#include "services/platform/posix/posix_host_file_system.h"
#include "services/platform/posix/process_setup.h"
#include "services/platform/posix/signal_handlers.h"
#endif

namespace vornel {

#ifdef _WIN32
using NativeHostFileSystem = Win32HostFileSystem;
#else
using NativeHostFileSystem = PosixHostFileSystem;
#endif

}  // namespace vornel
