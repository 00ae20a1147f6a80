// Text: the byte strings that the program and its services pass around.
// A text is a string of code page 437 bytes; any byte value may stand in it, NUL included.
#pragma once

#include <string>

namespace vornel {

using Text = std::string;

}  // namespace vornel
