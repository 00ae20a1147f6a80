// The key table and the sequences built from it.
#include "services/console/terminal/key_table.h"

#include <array>
#include <cstdint>
#include <string_view>

#include "services/console/key_codes.h"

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
  char letter;  // "\E[X" and "\EOX" alone, "\E[1;mX" and "\EOmX" modified; 0 for none
  int tilde;    // "\E[n~" alone, "\E[n;m~" modified; 0 for none
  std::array<const char*, 2> more;  // further sequences of the key alone (Linux console, rxvt)
};

using namespace key;

// Keys that have no PC key text with a modifier (Shift-Left, Alt-Up, Shift-Del, ...) are
// listed with none so that their sequences are read whole and dropped. Terminfo numbers
// Shift-F1 as kf13, Ctrl-F1 as kf25 and Alt-F1 as kf49.
// clang-format off
constexpr KeyRow kKeys[] = {
  // alone             Shift               Ctrl                 Alt                   terminfo: alone, Shift, Ctrl, Alt     letter tilde more
  {{scan(kF1),      scan(kShiftF1),     scan(kCtrlF1),      scan(kAltF1)},      {"kf1",   "kf13", "kf25",  "kf49"},  'P', 11, {"\x1b[[A", nullptr}},
  {{scan(kF1 + 1),  scan(kShiftF1 + 1), scan(kCtrlF1 + 1),  scan(kAltF1 + 1)},  {"kf2",   "kf14", "kf26",  "kf50"},  'Q', 12, {"\x1b[[B", nullptr}},
  {{scan(kF1 + 2),  scan(kShiftF1 + 2), scan(kCtrlF1 + 2),  scan(kAltF1 + 2)},  {"kf3",   "kf15", "kf27",  "kf51"},  'R', 13, {"\x1b[[C", nullptr}},
  {{scan(kF1 + 3),  scan(kShiftF1 + 3), scan(kCtrlF1 + 3),  scan(kAltF1 + 3)},  {"kf4",   "kf16", "kf28",  "kf52"},  'S', 14, {"\x1b[[D", nullptr}},
  {{scan(kF1 + 4),  scan(kShiftF1 + 4), scan(kCtrlF1 + 4),  scan(kAltF1 + 4)},  {"kf5",   "kf17", "kf29",  "kf53"},  0,   15, {"\x1b[[E", nullptr}},
  {{scan(kF1 + 5),  scan(kShiftF1 + 5), scan(kCtrlF1 + 5),  scan(kAltF1 + 5)},  {"kf6",   "kf18", "kf30",  "kf54"},  0,   17, {}},
  {{scan(kF1 + 6),  scan(kShiftF1 + 6), scan(kCtrlF1 + 6),  scan(kAltF1 + 6)},  {"kf7",   "kf19", "kf31",  "kf55"},  0,   18, {}},
  {{scan(kF1 + 7),  scan(kShiftF1 + 7), scan(kCtrlF1 + 7),  scan(kAltF1 + 7)},  {"kf8",   "kf20", "kf32",  "kf56"},  0,   19, {}},
  {{scan(kF1 + 8),  scan(kShiftF1 + 8), scan(kCtrlF1 + 8),  scan(kAltF1 + 8)},  {"kf9",   "kf21", "kf33",  "kf57"},  0,   20, {}},
  {{scan(kF1 + 9),  scan(kShiftF1 + 9), scan(kCtrlF1 + 9),  scan(kAltF1 + 9)},  {"kf10",  "kf22", "kf34",  "kf58"},  0,   21, {}},
  {{scan(kF11),     scan(kShiftF11),    scan(kCtrlF11),     scan(kAltF11)},     {"kf11",  "kf23", "kf35",  "kf59"},  0,   23, {}},
  {{scan(kF12),     scan(kShiftF12),    scan(kCtrlF12),     scan(kAltF12)},     {"kf12",  "kf24", "kf36",  "kf60"},  0,   24, {}},
  {{scan(kUp),      none,               none,               none},              {"kcuu1", "kri",  "kUP5",  "kUP3"},  'A', 0,  {}},
  {{scan(kDown),    none,               none,               none},              {"kcud1", "kind", "kDN5",  "kDN3"},  'B', 0,  {}},
  {{scan(kRight),   none,               scan(kCtrlRight),   none},              {"kcuf1", "kRIT", "kRIT5", "kRIT3"}, 'C', 0,  {}},
  {{scan(kLeft),    none,               scan(kCtrlLeft),    none},              {"kcub1", "kLFT", "kLFT5", "kLFT3"}, 'D', 0,  {}},
  {{scan(kHome),    none,               scan(kCtrlHome),    none},              {"khome", "kHOM", "kHOM5", "kHOM3"}, 'H', 1,  {"\x1b[7~", nullptr}},
  {{scan(kEnd),     none,               scan(kCtrlEnd),     none},              {"kend",  "kEND", "kEND5", "kEND3"}, 'F', 4,  {"\x1b[8~", nullptr}},
  {{scan(kPgUp),    none,               scan(kCtrlPgUp),    none},              {"kpp",   "kPRV", "kPRV5", "kPRV3"}, 0,   5,  {}},
  {{scan(kPgDn),    none,               scan(kCtrlPgDn),    none},              {"knp",   "kNXT", "kNXT5", "kNXT3"}, 0,   6,  {}},
  {{scan(kIns),     none,               none,               none},              {"kich1", "kIC",  "kIC5",  "kIC3"},  0,   2,  {}},
  {{scan(kDel),     none,               none,               none},              {"kdch1", "kDC",  "kDC5",  "kDC3"},  0,   3,  {}},
  {{scan(kShiftTab), none,              none,               none},              {"kcbt"},                            0,   0,  {"\x1b[Z", nullptr}},
  // The numeric keypad in application mode sends its characters as SS3 sequences.
  {{character(kEnter)}, {"kent"}, 0, 0, {"\x1bOM", nullptr}},
  {{character('0')},    {},       0, 0, {"\x1bOp", nullptr}},
  {{character('1')},    {},       0, 0, {"\x1bOq", nullptr}},
  {{character('2')},    {},       0, 0, {"\x1bOr", nullptr}},
  {{character('3')},    {},       0, 0, {"\x1bOs", nullptr}},
  {{character('4')},    {},       0, 0, {"\x1bOt", nullptr}},
  {{character('5')},    {},       0, 0, {"\x1bOu", nullptr}},
  {{character('6')},    {},       0, 0, {"\x1bOv", nullptr}},
  {{character('7')},    {},       0, 0, {"\x1bOw", nullptr}},
  {{character('8')},    {},       0, 0, {"\x1bOx", nullptr}},
  {{character('9')},    {},       0, 0, {"\x1bOy", nullptr}},
  {{character('+')},    {},       0, 0, {"\x1bOk", nullptr}},
  {{character('-')},    {},       0, 0, {"\x1bOm", nullptr}},
  {{character('*')},    {},       0, 0, {"\x1bOj", nullptr}},
  {{character('/')},    {},       0, 0, {"\x1bOo", nullptr}},
  {{character('.')},    {},       0, 0, {"\x1bOn", nullptr}},
  {{character(',')},    {},       0, 0, {"\x1bOl", nullptr}},
  {{character('=')},    {},       0, 0, {"\x1bOX", nullptr}},
};
// clang-format on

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

// The usual sequences of one key with one modifier.
void add_built_in(const KeyRow& row, int modifier, SequenceTable& table) {
  Text text = key_text(row.text[modifier]);
  std::string parameter = std::to_string(kModifierParameter[modifier]);
  if (modifier == kAlone) {
    if (row.letter != 0) {
      table[std::string("\x1b[") + row.letter] = text;
      table[std::string("\x1bO") + row.letter] = text;
    }
    if (row.tilde != 0) table["\x1b[" + std::to_string(row.tilde) + "~"] = text;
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

void add_from_terminal(const KeyRow& row, int modifier, const CapabilityLookup& lookup,
                       SequenceTable& table) {
  const char* name = row.capability[modifier];
  if (name == nullptr) return;
  std::optional<std::string> sequence = lookup(name);
  // Single-byte keys (Backspace as ^H, ...) have their own rules; only escape sequences count.
  if (!sequence || sequence->size() < 2 || (*sequence)[0] != '\x1b') return;
  table[*sequence] = key_text(row.text[modifier]);
}

}  // namespace

SequenceTable built_in_sequence_table() {
  return build_sequence_table([](const char*) { return std::optional<std::string>{}; });
}

SequenceTable build_sequence_table(const CapabilityLookup& lookup) {
  SequenceTable table;
  for (const KeyRow& row : kKeys) {
    for (int modifier = kAlone; modifier < kModifiers; ++modifier) {
      add_built_in(row, modifier, table);
    }
  }
  for (const KeyRow& row : kKeys) {
    for (int modifier = kAlone; modifier < kModifiers; ++modifier) {
      add_from_terminal(row, modifier, lookup, table);
    }
  }
  return table;
}

}  // namespace vornel
