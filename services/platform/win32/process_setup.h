// The process-wide settings of a run on Windows, made by main before anything else, and the
// command line and the home folder's variable as the program reads them.
#pragma once

#include <string>
#include <vector>

namespace vornel {

// Gives a standard stream the process has no handle for the NUL device (so a run whose input is
// missing ends as input that has ended), then puts standard input, output and error in binary
// mode, so bytes pass exactly as written (the C run-time's text mode would turn each LF into CR
// LF and stop reading at Ctrl-Z).
void set_up_process();

// The arguments after the program's name, from their UTF-16 form in UTF-8, the character set
// of host names inside the program. An argument that is not valid UTF-16 (an unpaired
// surrogate) becomes bytes that are not valid UTF-8 either, so it is refused as a path would be
// on Linux whose bytes are not valid in the locale's set.
[[nodiscard]] std::vector<std::string> arguments_in_utf8(int argc, wchar_t** argv);

// The home folder, USERPROFILE read in UTF-16 and given in UTF-8 like every host name, so that
// a folder such as C:\Users\Søren is whole whatever the ANSI code page; empty when the
// variable is unset or not valid UTF-16.
[[nodiscard]] std::string home_folder_variable_value();

}  // namespace vornel
