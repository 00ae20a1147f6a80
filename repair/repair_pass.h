// The repair pass: every individual record of INDIV2.DAT from the second on, each notes chain
// walked to the block that holds the end-of-notes mark, that block cleared from the mark on and
// written back, the RIN shown; then the final message, both files closed and the run ended.
#pragma once

#include "services/console/console.h"
#include "services/files/record_files.h"
#include "services/runtime/error_state.h"
#include "services/text.h"

namespace vornel {

// Needs NOTES2.DAT open as file 1 for random access with 256-byte records. Does not return:
// it ends the run, normally or through a raised error.
[[noreturn]] void run_repair_pass(Console& console, RecordFiles& files, ErrorState& errors,
                                  const Text& data_path);

}  // namespace vornel
