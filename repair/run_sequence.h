// The program from its start: the banner and its key wait, the error trap armed, the path
// prompt, the existence check of NOTES2.DAT, the not-found screen and its choice, and the
// hand-over to the repair pass. Every failure after the banner goes to the error trap.
#pragma once

#include <optional>

#include "repair/given_path.h"
#include "repair/path_readings.h"
#include "services/console/console.h"
#include "services/files/record_files.h"
#include "services/runtime/error_state.h"

namespace vornel {

// Runs the program's logic until the run ends; it ends by throwing one of the endings of
// services/runtime/run_error.h, which the run's top level takes.
// given_path: the path the first prompt comes filled with (the program's argument), taken
// unchanged as the host's own path; home: the home folder for the readings of a typed path.
void run_notes_repair(Console& console, RecordFiles& files, ErrorState& errors,
                      const std::optional<GivenPath>& given_path = std::nullopt,
                      const HomeFolder& home = {});

}  // namespace vornel
