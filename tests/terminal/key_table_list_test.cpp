// The built-in key sequences against a list written here: every function key alone and with
// Shift, Ctrl and Alt in the xterm forms, and the cursor and editing keys alone and with Ctrl,
// each with the key text (NUL and the scan code) that it must give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/keys/key_table.h"

namespace vornel {
namespace {

Text scan(int code) {
  return Text{'\0', static_cast<char>(code)};
}

struct ListedKey {
  std::string name;
  std::string sequence;
  int scan;
};

void PrintTo(const ListedKey& key, std::ostream* out) {
  *out << key.name;
}

// A function key's xterm sequence: its final letter (F1 to F4) or tilde number, with the
// modifier parameter 2 (Shift), 5 (Ctrl) or 3 (Alt), or none.
std::string function_key(char letter, int tilde, int modifier) {
  const std::string mod = modifier == 0 ? "" : ";" + std::to_string(modifier);
  if (letter != 0) return modifier == 0 ? std::string("\x1bO") + letter : "\x1b[1" + mod + letter;
  return "\x1b[" + std::to_string(tilde) + mod + "~";
}

std::vector<ListedKey> listed_keys() {
  struct FunctionKey {
    char letter;
    int tilde;
    int scans[4];  // alone, Shift, Ctrl, Alt
  };
  const FunctionKey function_keys[] = {
      {'P', 0, {59, 84, 94, 104}}, {'Q', 0, {60, 85, 95, 105}},   {'R', 0, {61, 86, 96, 106}},
      {'S', 0, {62, 87, 97, 107}}, {0, 15, {63, 88, 98, 108}},    {0, 17, {64, 89, 99, 109}},
      {0, 18, {65, 90, 100, 110}}, {0, 19, {66, 91, 101, 111}},   {0, 20, {67, 92, 102, 112}},
      {0, 21, {68, 93, 103, 113}}, {0, 23, {133, 135, 137, 139}}, {0, 24, {134, 136, 138, 140}},
  };
  const int modifiers[] = {0, 2, 5, 3};
  const char* const modifier_names[] = {"", "Shift", "Ctrl", "Alt"};
  std::vector<ListedKey> keys;
  for (int f = 0; f < 12; ++f) {
    for (int m = 0; m < 4; ++m) {
      keys.push_back({std::string(modifier_names[m]) + "F" + std::to_string(f + 1),
                      function_key(function_keys[f].letter, function_keys[f].tilde, modifiers[m]),
                      function_keys[f].scans[m]});
    }
  }
  const ListedKey others[] = {
      {"Up", "\x1b[A", 72},
      {"Down", "\x1b[B", 80},
      {"Right", "\x1b[C", 77},
      {"Left", "\x1b[D", 75},
      {"Home", "\x1b[H", 71},
      {"End", "\x1b[F", 79},
      {"Insert", "\x1b[2~", 82},
      {"Delete", "\x1b[3~", 83},
      {"PageUp", "\x1b[5~", 73},
      {"PageDown", "\x1b[6~", 81},
      {"CtrlRight", "\x1b[1;5C", 116},
      {"CtrlLeft", "\x1b[1;5D", 115},
      {"CtrlHome", "\x1b[1;5H", 119},
      {"CtrlEnd", "\x1b[1;5F", 117},
      {"CtrlPageUp", "\x1b[5;5~", 132},
      {"CtrlPageDown", "\x1b[6;5~", 118},
      {"ShiftTab", "\x1b[Z", 15},
  };
  keys.insert(keys.end(), std::begin(others), std::end(others));
  return keys;
}

class KeyTableList : public ::testing::TestWithParam<ListedKey> {};

TEST_P(KeyTableList, GivesTheListedKeyText) {
  const SequenceTable table = built_in_sequence_table();
  auto found = table.find(GetParam().sequence);
  ASSERT_NE(found, table.end()) << "the table lacks the sequence";
  EXPECT_EQ(found->second, scan(GetParam().scan));
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyTableList, ::testing::ValuesIn(listed_keys()),
                         [](const ::testing::TestParamInfo<ListedKey>& case_info) {
                           return case_info.param.name;
                         });

}  // namespace
}  // namespace vornel
