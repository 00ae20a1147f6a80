// The process-wide settings of a run on a POSIX system, made by main before anything else.
#pragma once

#include <string>

namespace vornel {

// Opens each of standard input, output and error that was closed at start on /dev/null,
// before any other file is opened: a file opened later (the signals' wake-up pipe, a data set
// file) must never take one of their numbers and be read as the script or written as the
// screen. Then takes the character set from the locale (LC_CTYPE only: numbers always print
// with a point); it decides how names, typed keys and redirected text are converted to and
// from code page 437.
void set_up_process();

// The home folder, HOME as the environment holds it, in the locale's bytes like every host
// name; empty when it is unset.
[[nodiscard]] std::string home_folder_variable_value();

}  // namespace vornel
