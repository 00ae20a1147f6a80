// The program's error trap. A failure of the existence check's open of the notes file
// (statement 40), or any "File not found", resumes the run at the not-found screen; every other
// failure lets the handler end without resuming, and the run ends with "No RESUME".
#pragma once

#include <cstdint>

#include "services/runtime/error_state.h"

namespace vornel {

// The handler's two tests: the failure statement number, compared as a 32-bit whole number,
// and the error number. Either one holding resumes the run.
[[nodiscard]] bool trap_resumes(std::uint32_t failure_statement, std::uint16_t error_number);

// The trap handler (statement 400), run once the trap has taken an error. It returns when it
// resumes at the not-found screen; otherwise it ends (error 19, which the trap does not take).
void run_trap_handler(ErrorState& errors);

}  // namespace vornel
