// The one line of the fatal-error report: the failure's message, the statement it stands in,
// the module name and the code place, as in "No RESUME in line 400 of module VORNEL12 at
// address 1A2B:0042". Pure: the end of the run writes it.
#pragma once

#include <cstdint>
#include <string_view>

#include "services/runtime/error_state.h"
#include "services/text.h"

namespace vornel {

// Printed in every report as stored, always exactly eight characters.
inline constexpr std::string_view kModuleName = "VORNEL12";

// "XXXX:XXXX": the code block and the position, four uppercase hexadecimal digits each.
[[nodiscard]] Text code_place_text(CodePlace place);

// The report's line, without the line breaks around it.
[[nodiscard]] Text fatal_report_line(std::uint16_t number, std::uint32_t statement,
                                     CodePlace place);

}  // namespace vornel
