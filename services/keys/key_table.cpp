// The key table and the sequences built from it, and the choice of the meta-sends-escape
// controls by the terminal description.
#include "services/keys/key_table.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "services/model/key_codes.h"

namespace vornel {
namespace {

// A key text as the table writes it: a character byte, a scan code, or none (dropped).
struct KeyCode {
  enum Kind : std::uint8_t { kNone, kCharacter, kScan };
  Kind kind = kNone;
  std::uint8_t value = 0;
};
constexpr KeyCode scan(std::uint8_t code) {
  return {KeyCode::kScan, code};
}
constexpr KeyCode character(char c) {
  return {KeyCode::kCharacter, static_cast<std::uint8_t>(c)};
}
constexpr KeyCode none{};

enum Modifier { kAlone, kShift, kCtrl, kAlt, kModifiers };
// The xterm modifier parameter of each: "\E[1;5D" is Ctrl-Left, "\E[15;2~" Shift-F5.
constexpr std::array<int, kModifiers> kModifierParameter{1, 2, 5, 3};

struct KeyRow {
  std::array<KeyCode, kModifiers> text;            // alone, with Shift, with Ctrl, with Alt
  std::array<const char*, kModifiers> capability;  // the terminfo names of the same four
  int function_key;  // 1 to 12 for F1 to F12, whose terminfo names depend on the numbering
  char letter;       // "\E[X" and "\EOX" alone, "\E[1;mX" and "\EOmX" modified; 0 for none
  int tilde;         // "\E[n~" alone, "\E[n;m~" modified; 0 for none
  int rxvt;          // rxvt: "\E[n~" alone, "\E[n$" Shift, "\E[n^" Ctrl, "\E[n@" Ctrl-Shift
  char rxvt_letter;  // rxvt's arrows: "\E[x" with Shift, "\EOx" with Ctrl
  std::array<const char*, 2> more;  // further sequences of the key alone (Linux console)
};

using namespace key;

// Keys that have no PC key text with a modifier (Shift-Left, Alt-Up, Shift-Del, ...) are
// listed with none so that their sequences are read whole and dropped.
// clang-format off
constexpr KeyRow kKeys[] = {
  // alone             Shift               Ctrl                 Alt                   terminfo: alone, Shift, Ctrl, Alt     F   letter tilde rxvt    more
  {{scan(kF1),      scan(kShiftF1),     scan(kCtrlF1),      scan(kAltF1)},      {},                                  1,  'P', 11, 11, 0,   {"\x1b[[A", nullptr}},
  {{scan(kF1 + 1),  scan(kShiftF1 + 1), scan(kCtrlF1 + 1),  scan(kAltF1 + 1)},  {},                                  2,  'Q', 12, 12, 0,   {"\x1b[[B", nullptr}},
  {{scan(kF1 + 2),  scan(kShiftF1 + 2), scan(kCtrlF1 + 2),  scan(kAltF1 + 2)},  {},                                  3,  'R', 13, 13, 0,   {"\x1b[[C", nullptr}},
  {{scan(kF1 + 3),  scan(kShiftF1 + 3), scan(kCtrlF1 + 3),  scan(kAltF1 + 3)},  {},                                  4,  'S', 14, 14, 0,   {"\x1b[[D", nullptr}},
  {{scan(kF1 + 4),  scan(kShiftF1 + 4), scan(kCtrlF1 + 4),  scan(kAltF1 + 4)},  {},                                  5,  0,   15, 15, 0,   {"\x1b[[E", nullptr}},
  {{scan(kF1 + 5),  scan(kShiftF1 + 5), scan(kCtrlF1 + 5),  scan(kAltF1 + 5)},  {},                                  6,  0,   17, 17, 0,   {}},
  {{scan(kF1 + 6),  scan(kShiftF1 + 6), scan(kCtrlF1 + 6),  scan(kAltF1 + 6)},  {},                                  7,  0,   18, 18, 0,   {}},
  {{scan(kF1 + 7),  scan(kShiftF1 + 7), scan(kCtrlF1 + 7),  scan(kAltF1 + 7)},  {},                                  8,  0,   19, 19, 0,   {}},
  {{scan(kF1 + 8),  scan(kShiftF1 + 8), scan(kCtrlF1 + 8),  scan(kAltF1 + 8)},  {},                                  9,  0,   20, 20, 0,   {}},
  {{scan(kF1 + 9),  scan(kShiftF1 + 9), scan(kCtrlF1 + 9),  scan(kAltF1 + 9)},  {},                                  10, 0,   21, 21, 0,   {}},
  {{scan(kF11),     scan(kShiftF11),    scan(kCtrlF11),     scan(kAltF11)},     {},                                  11, 0,   23, 23, 0,   {}},
  {{scan(kF12),     scan(kShiftF12),    scan(kCtrlF12),     scan(kAltF12)},     {},                                  12, 0,   24, 24, 0,   {}},
  {{scan(kUp),      none,               none,               none},              {"kcuu1", "kri",  "kUP5",  "kUP3"},  0,  'A', 0,  0,  'a', {}},
  {{scan(kDown),    none,               none,               none},              {"kcud1", "kind", "kDN5",  "kDN3"},  0,  'B', 0,  0,  'b', {}},
  {{scan(kRight),   none,               scan(kCtrlRight),   none},              {"kcuf1", "kRIT", "kRIT5", "kRIT3"}, 0,  'C', 0,  0,  'c', {}},
  {{scan(kLeft),    none,               scan(kCtrlLeft),    none},              {"kcub1", "kLFT", "kLFT5", "kLFT3"}, 0,  'D', 0,  0,  'd', {}},
  {{scan(kHome),    none,               scan(kCtrlHome),    none},              {"khome", "kHOM", "kHOM5", "kHOM3"}, 0,  'H', 1,  7,  0,   {}},
  {{scan(kEnd),     none,               scan(kCtrlEnd),     none},              {"kend",  "kEND", "kEND5", "kEND3"}, 0,  'F', 4,  8,  0,   {}},
  {{scan(kPgUp),    none,               scan(kCtrlPgUp),    none},              {"kpp",   "kPRV", "kPRV5", "kPRV3"}, 0,  0,   5,  5,  0,   {}},
  {{scan(kPgDn),    none,               scan(kCtrlPgDn),    none},              {"knp",   "kNXT", "kNXT5", "kNXT3"}, 0,  0,   6,  6,  0,   {}},
  {{scan(kIns),     none,               none,               none},              {"kich1", "kIC",  "kIC5",  "kIC3"},  0,  0,   2,  2,  0,   {}},
  {{scan(kDel),     none,               none,               none},              {"kdch1", "kDC",  "kDC5",  "kDC3"},  0,  0,   3,  3,  0,   {}},
  {{scan(kShiftTab), none,              none,               none},              {"kcbt"},                            0,  0,   0,  0,  0,   {"\x1b[Z", nullptr}},
  // The numeric keypad in application mode sends its characters as SS3 sequences.
  {{character(kEnter)}, {"kent"}, 0, 0, 0, 0, 0, {"\x1bOM", nullptr}},
  {{character('0')},    {},       0, 0, 0, 0, 0, {"\x1bOp", nullptr}},
  {{character('1')},    {},       0, 0, 0, 0, 0, {"\x1bOq", nullptr}},
  {{character('2')},    {},       0, 0, 0, 0, 0, {"\x1bOr", nullptr}},
  {{character('3')},    {},       0, 0, 0, 0, 0, {"\x1bOs", nullptr}},
  {{character('4')},    {},       0, 0, 0, 0, 0, {"\x1bOt", nullptr}},
  {{character('5')},    {},       0, 0, 0, 0, 0, {"\x1bOu", nullptr}},
  {{character('6')},    {},       0, 0, 0, 0, 0, {"\x1bOv", nullptr}},
  {{character('7')},    {},       0, 0, 0, 0, 0, {"\x1bOw", nullptr}},
  {{character('8')},    {},       0, 0, 0, 0, 0, {"\x1bOx", nullptr}},
  {{character('9')},    {},       0, 0, 0, 0, 0, {"\x1bOy", nullptr}},
  {{character('+')},    {},       0, 0, 0, 0, 0, {"\x1bOk", nullptr}},
  {{character('-')},    {},       0, 0, 0, 0, 0, {"\x1bOm", nullptr}},
  {{character('*')},    {},       0, 0, 0, 0, 0, {"\x1bOj", nullptr}},
  {{character('/')},    {},       0, 0, 0, 0, 0, {"\x1bOo", nullptr}},
  {{character('.')},    {},       0, 0, 0, 0, 0, {"\x1bOn", nullptr}},
  {{character(',')},    {},       0, 0, 0, 0, 0, {"\x1bOl", nullptr}},
  {{character('=')},    {},       0, 0, 0, 0, 0, {"\x1bOX", nullptr}},
};
// clang-format on

// rxvt and the Linux console send Shift-F1 to Shift-F10 as F11 to F20, and F13 to F20 have
// these numbers: Shift-F3 is "\E[25~". Shift-F1 and Shift-F2 cannot be told from F11 and F12.
constexpr std::array<int, 8> kRxvtShiftedF3ToF10{25, 26, 28, 29, 31, 32, 33, 34};

Text key_text(KeyCode code) {
  switch (code.kind) {
    case KeyCode::kCharacter:
      return Text(1, static_cast<char>(code.value));
    case KeyCode::kScan:
      return extended(code.value);
    case KeyCode::kNone:
      break;
  }
  return {};
}

std::string csi(int number, char final) {
  return "\x1b[" + std::to_string(number) + final;
}

// The usual sequences of one key with one modifier.
void add_built_in(const KeyRow& row, int modifier, SequenceTable& table) {
  Text text = key_text(row.text[modifier]);
  std::string parameter = std::to_string(kModifierParameter[modifier]);
  if (modifier == kAlone) {
    if (row.letter != 0) {
      table[std::string("\x1b[") + row.letter] = text;
      table[std::string("\x1bO") + row.letter] = text;
    }
    if (row.tilde != 0) table[csi(row.tilde, '~')] = text;
    for (const char* sequence : row.more) {
      if (sequence != nullptr) table[sequence] = text;
    }
    return;
  }
  if (row.letter != 0) {
    table["\x1b[1;" + parameter + row.letter] = text;
    table["\x1bO" + parameter + row.letter] = text;
  }
  if (row.tilde != 0) table["\x1b[" + std::to_string(row.tilde) + ";" + parameter + "~"] = text;
}

// rxvt's own sequences of one key; Alt comes as ESC before them and is not listed.
void add_rxvt(const KeyRow& row, SequenceTable& table) {
  if (row.rxvt_letter != 0) {
    table[std::string("\x1b[") + row.rxvt_letter] = key_text(row.text[kShift]);
    table[std::string("\x1bO") + row.rxvt_letter] = key_text(row.text[kCtrl]);
  }
  if (row.rxvt == 0) return;
  table[csi(row.rxvt, '~')] = key_text(row.text[kAlone]);
  table[csi(row.rxvt, '^')] = key_text(row.text[kCtrl]);
  table[csi(row.rxvt, '@')] = Text{};  // Ctrl-Shift: no PC key
  const int f = row.function_key;
  if (f == 0 || f > 10) table[csi(row.rxvt, '$')] = key_text(row.text[kShift]);
  if (f >= 3 && f <= 10) {
    const int shifted = kRxvtShiftedF3ToF10[f - 3];
    table[csi(shifted, '~')] = key_text(row.text[kShift]);
    table[csi(shifted, '^')] = Text{};  // Ctrl-Shift-F3 to F10
    table[csi(shifted, '@')] = Text{};
  }
}

// The terminfo name of a key with a modifier, or none.
std::optional<std::string> capability_name(const KeyRow& row, int modifier,
                                           KeyNumbering numbering) {
  const int f = row.function_key;
  if (f == 0) {
    const char* name = row.capability[modifier];
    return name != nullptr ? std::optional<std::string>(name) : std::nullopt;
  }
  int number = 0;
  if (numbering == KeyNumbering::kXterm) {
    constexpr std::array<int, kModifiers> kFirst{1, 13, 25, 49};
    number = kFirst[modifier] + f - 1;
  } else if (modifier == kAlone) {
    number = f;
  } else if (modifier == kShift && f >= 3) {
    number = f + 10;  // kf13 is Shift-F3, kf21 Shift-F11
  } else if (modifier == kCtrl) {
    number = f + 22;  // kf23 is Ctrl-F1
  } else {
    return std::nullopt;  // Shift-F1 and Shift-F2 are kf11 and kf12; Alt is ESC and the key
  }
  return "kf" + std::to_string(number);
}

void add_from_terminal(const KeyRow& row, int modifier, KeyNumbering numbering,
                       const CapabilityLookup& lookup, SequenceTable& table) {
  std::optional<std::string> name = capability_name(row, modifier, numbering);
  if (!name) return;
  std::optional<std::string> sequence = lookup(name->c_str());
  // Single-byte keys (Backspace as ^H, ...) have their own rules; only escape sequences count.
  if (!sequence || sequence->size() < 2 || (*sequence)[0] != '\x1b') return;
  table[*sequence] = key_text(row.text[modifier]);
}

}  // namespace

KeyNumbering key_numbering_of(std::string_view terminal_name) {
  for (std::string_view family : {"rxvt", "linux"}) {
    if (terminal_name.starts_with(family)) return KeyNumbering::kShiftedToF11;
  }
  return KeyNumbering::kXterm;
}

SequenceTable built_in_sequence_table() {
  return build_sequence_table([](const char*) { return std::optional<std::string>{}; });
}

SequenceTable build_sequence_table(const CapabilityLookup& lookup, KeyNumbering numbering) {
  SequenceTable table;
  for (const KeyRow& row : kKeys) {
    for (int modifier = kAlone; modifier < kModifiers; ++modifier) {
      add_built_in(row, modifier, table);
    }
    add_rxvt(row, table);
  }
  for (const KeyRow& row : kKeys) {
    for (int modifier = kAlone; modifier < kModifiers; ++modifier) {
      add_from_terminal(row, modifier, numbering, lookup, table);
    }
  }
  return table;
}

Text alt_with(const Text& key) {
  if (key.empty()) return {};
  for (const KeyRow& row : kKeys) {
    if (key_text(row.text[kAlone]) == key) return key_text(row.text[kAlt]);
  }
  return {};
}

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
