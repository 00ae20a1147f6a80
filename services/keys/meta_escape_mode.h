// Alt as ESC on terminals of the xterm family. By default xterm sends Alt with a letter as the
// letter with its eighth bit set, written in the locale's set: Alt-A comes as the bytes of a
// typed "á". Its meta-sends-escape mode makes Alt an ESC before the key instead, which the key
// decoder reads as Alt. The mode is saved and switched on for the run and put back at its end.
// Pure: which controls to send, decided from the terminal description.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/keys/key_table.h"

namespace vornel {

struct MetaEscapeControls {
  std::string switch_on;  // saves the mode as it was, then sets it
  std::string put_back;   // restores the saved mode
};

// The controls for the terminal description with this name (the value of TERM) and these
// capabilities: for xterm and the terminals that take its name or its meta mode control;
// nothing for any other terminal, which is sent nothing new.
[[nodiscard]] std::optional<MetaEscapeControls> meta_escape_controls(
    std::string_view terminal_name, const CapabilityLookup& lookup);

}  // namespace vornel
