// Which terminal key sequence gives which key text: one table of the keys that terminals send
// as escape sequences (function keys, cursor keys, the keypad, Shift-Tab), each with its key
// text alone and with Shift, Ctrl and Alt, its terminfo capabilities and its usual xterm, vt,
// rxvt and Linux console sequences. Pure: the terminfo lookup is handed in.
//
// Alt as ESC on terminals of the xterm family, decided here from the terminal description too.
// By default xterm sends Alt with a letter as the letter with its eighth bit set, written in
// the locale's set: Alt-A comes as the bytes of a typed "á". Its meta-sends-escape mode makes
// Alt an ESC before the key instead, which the key decoder reads as Alt. The mode is saved and
// switched on for the run and put back at its end.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "services/text.h"

namespace vornel {

// An escape sequence and the key text it gives; an empty key text is a key that is dropped.
using SequenceTable = std::map<std::string, Text, std::less<>>;

// The string of a terminfo key capability ("kf1", "kLFT5", ...), or nothing when the terminal
// description lacks it.
using CapabilityLookup = std::function<std::optional<std::string>(const char* name)>;

// How a terminal description numbers the function keys past F12. xterm and its kin: kf13 to
// kf24 are Shift-F1 to Shift-F12, kf25 to kf36 Ctrl-F1 on, kf49 to kf60 Alt-F1 on. rxvt and the
// Linux console make Shift-F1 to Shift-F10 into F11 to F20, so kf13 to kf20 are Shift-F3 to
// Shift-F10, kf21 and kf22 Shift-F11 and Shift-F12, kf23 to kf34 Ctrl-F1 to Ctrl-F12.
enum class KeyNumbering { kXterm, kShiftedToF11 };

// The numbering of the terminal description with this name (the value of TERM).
[[nodiscard]] KeyNumbering key_numbering_of(std::string_view terminal_name);

// The sequences of every key of the table: the built-in ones first, then those the terminal
// description gives, which win where both name the same sequence. Only sequences that start
// with ESC are kept; single bytes are decoded by their own rules.
[[nodiscard]] SequenceTable build_sequence_table(const CapabilityLookup& lookup,
                                                 KeyNumbering numbering = KeyNumbering::kXterm);

// The key text of Alt with the key whose text is given (Alt-F1 for F1), for terminals that
// send Alt as ESC before the key's sequence; empty for a key that has none with Alt.
[[nodiscard]] Text alt_with(const Text& key);

// The built-in sequences alone (no terminal description).
[[nodiscard]] SequenceTable built_in_sequence_table();

// The meta-sends-escape mode: the controls that switch it on and put it back.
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
