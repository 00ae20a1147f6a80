// Host paths a Windows host must not open as they stand: paths that name one of the system's
// own devices (CON, NUL, COM1... in any folder, with any extension), which this program never
// opens, and paths with wildcards, which the system would match against other names. Pure
// rules on UTF-8 paths with '/' or '\' between components; no host calls.
#pragma once

#include <string_view>

namespace vornel {

// True when the component is a Windows device name: CON, PRN, AUX, NUL, COM0 to COM9, LPT0 to
// LPT9 (also with a superscript digit 1, 2 or 3), CONIN$, CONOUT$ or CLOCK$, in any letter case,
// alone or followed by spaces, or by a dot and anything.
[[nodiscard]] bool is_windows_device_name(std::string_view component);

// True when any component of the path is a device name.
[[nodiscard]] bool path_names_windows_device(std::string_view path);

// True when the path holds a '*' or a '?', other than the '?' of a leading "\\?\" (or
// "//?/"), which asks the system to take the path as it stands.
[[nodiscard]] bool path_has_wildcard(std::string_view path);

}  // namespace vornel
