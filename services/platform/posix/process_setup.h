// The process-wide settings of a run on a POSIX system, made by main before anything else.
#pragma once

namespace vornel {

// Takes the character set from the locale (LC_CTYPE only: numbers always print with a point).
// It decides how names, typed keys and redirected text are converted to and from code page 437.
void set_up_process();

}  // namespace vornel
