// The error state of a run, the code places and the line of the fatal-error report, and the
// escaping of control bytes in the run's notes, the lines shown outside the screen.
#include "services/runtime/error_state.h"

#include <string>
#include <string_view>

#include "services/runtime/interrupts.h"
#include "services/runtime/run_error.h"

namespace vornel {

CodePlace code_place_of(const Site& site) {
  // The code block is a hash of the source file's base name (so it does not depend on where
  // the tree was built), the position is the line after the call.
  std::string_view file = site.file_name();
  if (auto slash = file.rfind('/'); slash != std::string_view::npos) file.remove_prefix(slash + 1);
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : file) hash = (hash ^ c) * 16777619u;
  auto block = static_cast<std::uint16_t>((hash >> 16) ^ (hash & 0xFFFFu));
  auto position = static_cast<std::uint16_t>(site.line() + 1);
  return {block, position};
}

bool ErrorState::offer_to_trap(std::uint16_t number) {
  error_number_ = number;
  if (!trap_armed_ || handler_active_) return false;
  failure_statement_ = statement_;
  handler_active_ = true;
  return true;
}

void ErrorState::resume() {
  error_number_ = 0;
  handler_active_ = false;
}

void end_of_handler(ErrorState& errors, const Site& where) {
  if (!errors.handler_active()) end_run();
  errors.note_operation(where);
  raise_error(error::kNoResume);
}

Text shown_safely(const Text& text) {
  static constexpr char kHex[] = "0123456789abcdef";
  Text shown;
  shown.reserve(text.size());
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127) {
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 15];
    } else {
      shown += c;
    }
  }
  return shown;
}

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
