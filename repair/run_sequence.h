// The program from its start: the banner and its key wait, the error trap armed, the path
// prompt, the existence check of NOTES2.DAT, the not-found screen and its choice, and the
// hand-over to the repair pass. Every failure after the banner goes to the error trap: a
// failure of the existence check's open of the notes file (statement 40), or any "File not
// found", resumes the run at the not-found screen; every other failure lets the handler end
// without resuming, and the run ends with "No RESUME". Here too: the numbers of the program's
// statements, and the repair pass that the sequence hands over to.
#pragma once

#include <cstdint>
#include <optional>

#include "repair/path_readings.h"
#include "services/console/console.h"
#include "services/files/record_files.h"
#include "services/runtime/error_state.h"
#include "services/text.h"

// The numbers of the program's statements. The error state records the statement a failing
// operation stands in; the error trap tells the existence check's open of the notes file
// (statement 40) from every other place by it, and resumes at the not-found screen (60).
namespace vornel::statement {

inline constexpr std::uint16_t kBanner = 10;
inline constexpr std::uint16_t kBannerKey = 20;
inline constexpr std::uint16_t kPathPrompt = 30;
inline constexpr std::uint16_t kExistenceOpen = 40;  // the input open of NOTES2.DAT, nothing else
inline constexpr std::uint16_t kExistenceRest = 50;
inline constexpr std::uint16_t kNotFoundScreen = 60;
inline constexpr std::uint16_t kNotFoundChoice = 70;
inline constexpr std::uint16_t kPassStart = 100;
inline constexpr std::uint16_t kIndividualCount = 110;
inline constexpr std::uint16_t kProgressScreen = 120;
inline constexpr std::uint16_t kIndividualRead = 130;
inline constexpr std::uint16_t kBlockRead = 140;
inline constexpr std::uint16_t kBlockRewrite = 150;
inline constexpr std::uint16_t kProgressNumber = 160;
inline constexpr std::uint16_t kPassEnd = 170;
inline constexpr std::uint16_t kTrapHandler = 400;

}  // namespace vornel::statement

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

// The repair pass (repair_pass.cpp): every individual record of INDIV2.DAT from the second on,
// each notes chain walked to the block that holds the end-of-notes mark, that block cleared
// from the mark on and written back, the RIN shown; then the final message, both files closed
// and the run ended. Needs NOTES2.DAT open as file 1 for random access with 256-byte records.
// Does not return: it ends the run, normally or through a raised error.
[[noreturn]] void run_repair_pass(Console& console, RecordFiles& files, ErrorState& errors,
                                  const Text& data_path);

}  // namespace vornel
