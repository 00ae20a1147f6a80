// Which terminal key sequence gives which key text: one table of the keys that terminals send
// as escape sequences (function keys, cursor keys, the keypad, Shift-Tab), each with its key
// text alone and with Shift, Ctrl and Alt, its terminfo capabilities and its usual xterm, vt
// and Linux console sequences. Pure: the terminfo lookup is handed in.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "services/text.h"

namespace vornel {

// An escape sequence and the key text it gives; an empty key text is a key that is dropped.
using SequenceTable = std::map<std::string, Text, std::less<>>;

// The string of a terminfo key capability ("kf1", "kLFT5", ...), or nothing when the terminal
// description lacks it.
using CapabilityLookup = std::function<std::optional<std::string>(const char* name)>;

// The sequences of every key of the table: the built-in ones first, then those the terminal
// description gives, which win where both name the same sequence. Only sequences that start
// with ESC are kept; single bytes are decoded by their own rules.
[[nodiscard]] SequenceTable build_sequence_table(const CapabilityLookup& lookup);

// The built-in sequences alone (no terminal description).
[[nodiscard]] SequenceTable built_in_sequence_table();

}  // namespace vornel
