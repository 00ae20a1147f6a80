// The line of the fatal-error report.
#include "services/runtime/fatal_report.h"

#include <string>

#include "services/runtime/run_error.h"

namespace vornel {

namespace {

void append_hex4(Text& out, std::uint16_t value) {
  static constexpr std::string_view kDigits = "0123456789ABCDEF";
  for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kDigits[(value >> shift) & 0xFu]);
}

// A number without a message of its own still names itself, so the report is never blank.
Text message_of(std::uint16_t number) {
  std::string_view message = error_message(number);
  if (!message.empty()) return Text{message};
  return "Error " + std::to_string(number);
}

}  // namespace

Text code_place_text(CodePlace place) {
  Text out;
  append_hex4(out, place.block);
  out.push_back(':');
  append_hex4(out, place.position);
  return out;
}

Text fatal_report_line(std::uint16_t number, std::uint32_t statement, CodePlace place) {
  Text line = message_of(number);
  line += " in ";
  line += "line ";
  line += std::to_string(statement);
  line += " of ";
  line += "module ";
  line += kModuleName;
  line += " at address ";
  line += code_place_text(place);
  return line;
}

}  // namespace vornel
