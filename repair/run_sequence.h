// The program from its start: the banner and its key wait, the error trap armed, the path
// prompt, the existence check of NOTES2.DAT, the not-found screen and its choice, and the
// hand-over to the repair pass. Every failure after the banner goes to the error trap: a
// failure of the existence check's open of the notes file (statement 40), or any "File not
// found", resumes the run at the not-found screen; every other failure lets the handler end
// without resuming, and the run ends with "No RESUME".
#pragma once

#include <cstdint>
#include <optional>

#include "repair/given_path.h"
#include "repair/path_readings.h"
#include "services/console/console.h"
#include "services/files/record_files.h"
#include "services/runtime/error_state.h"

namespace vornel {

// The handler's two tests: the failure statement number, compared as a 32-bit whole number,
// and the error number. Either one holding resumes the run.
[[nodiscard]] bool trap_resumes(std::uint32_t failure_statement, std::uint16_t error_number);

// The trap handler (statement 400), run once the trap has taken an error. It returns when it
// resumes at the not-found screen; otherwise it ends (error 19, which the trap does not take).
void run_trap_handler(ErrorState& errors);

// Runs the program's logic until the run ends; it ends by throwing one of the endings of
// services/runtime/run_error.h, which the run's top level takes.
// given_path: the path the first prompt comes filled with (the program's argument), taken
// unchanged as the host's own path; home: the home folder for the readings of a typed path.
void run_notes_repair(Console& console, RecordFiles& files, ErrorState& errors,
                      const std::optional<GivenPath>& given_path = std::nullopt,
                      const HomeFolder& home = {});

}  // namespace vornel
