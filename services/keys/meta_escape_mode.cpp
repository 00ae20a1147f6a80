// Choosing the meta-sends-escape controls by the terminal description.
#include "services/keys/meta_escape_mode.h"

namespace vornel {
namespace {

// xterm's meta-sends-escape mode (1036): saved, set, and restored with its private-mode
// save and restore controls, so that a user's own setting survives the run.
constexpr std::string_view kSaveAndSet = "\x1b[?1036s\x1b[?1036h";
constexpr std::string_view kRestore = "\x1b[?1036r";
// xterm's eight-bit meta input control, which only xterm and its kin describe.
constexpr std::string_view kXtermMetaOn = "\x1b[?1034h";

}  // namespace

std::optional<MetaEscapeControls> meta_escape_controls(std::string_view terminal_name,
                                                       const CapabilityLookup& lookup) {
  const std::optional<std::string> meta_on = lookup("smm");
  const bool xterm_family = terminal_name.starts_with("xterm") || meta_on == kXtermMetaOn;
  if (!xterm_family) return std::nullopt;
  return MetaEscapeControls{std::string(kSaveAndSet), std::string(kRestore)};
}

}  // namespace vornel
