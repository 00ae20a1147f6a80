// The keys of read line and what each does to the entry.
#include "services/model/line_editor.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "services/model/key_codes.h"

namespace vornel {
namespace {

enum class Action {
  kEnter,
  kBackspace,
  kDelete,
  kEraseAll,
  kEraseToEnd,
  kHome,
  kEnd,
  kLeft,
  kRight,
  kWordLeft,
  kWordRight,
  kToggleInsert,
  kTab,
  kToggleFunctionKeys,
  kNothing,
  kBreak,
};

struct KeyRole {
  std::uint8_t code;  // the byte of a one-byte key, or the scan code of a two-byte key
  Action action;
  bool insert_off;  // the key switches insert mode off before it acts
};

constexpr std::array<KeyRole, 16> kByteKeys = {{
    {key::kEnter, Action::kEnter, true},
    {key::kBackspace, Action::kBackspace, false},
    {key::kEsc, Action::kEraseAll, true},
    {key::kCtrlU, Action::kEraseAll, true},
    {key::kCtrlE, Action::kEraseToEnd, true},
    {key::kCtrlK, Action::kHome, true},
    {key::kCtrlN, Action::kEnd, true},
    {key::kCtrlRightBracket, Action::kLeft, true},
    {key::kCtrlBackslash, Action::kRight, true},
    {key::kCtrlB, Action::kWordLeft, true},
    {key::kCtrlF, Action::kWordRight, true},
    {key::kCtrlR, Action::kToggleInsert, false},
    {key::kTab, Action::kTab, false},
    {key::kCtrlT, Action::kToggleFunctionKeys, false},
    {key::kCtrlJ, Action::kNothing, true},
    {key::kCtrlC, Action::kBreak, true},
}};

// F1 to F12 alone do nothing; they are told apart by is_function_key below.
constexpr std::array<KeyRole, 10> kScanKeys = {{
    {key::kDel, Action::kDelete, false},
    {key::kCtrlEnd, Action::kEraseToEnd, true},
    {key::kHome, Action::kHome, true},
    {key::kEnd, Action::kEnd, true},
    {key::kLeft, Action::kLeft, true},
    {key::kRight, Action::kRight, true},
    {key::kCtrlLeft, Action::kWordLeft, true},
    {key::kCtrlRight, Action::kWordRight, true},
    {key::kIns, Action::kToggleInsert, false},
    {key::kCtrlBreak, Action::kBreak, true},
}};

bool is_function_key(std::uint8_t scan) {
  return (scan >= key::kF1 && scan < key::kF1 + 10) || scan == key::kF11 || scan == key::kF12;
}

// The Ctrl-letter codes that are typed into the entry like characters.
bool is_entry_byte(std::uint8_t byte) {
  switch (byte) {
    case 1:
    case 4:
    case 15:
    case 16:
    case 17:
    case 19:
    case 22:
    case 23:
    case 24:
    case 25:
    case 26:
      return true;
    default:
      return byte >= 32;
  }
}

bool is_word_byte(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

template <std::size_t N>
const KeyRole* find_role(const std::array<KeyRole, N>& table, std::uint8_t code) {
  auto it = std::find_if(table.begin(), table.end(),
                         [code](const KeyRole& role) { return role.code == code; });
  return it == table.end() ? nullptr : &*it;
}

// What a key text asks of the editor.
struct Decoded {
  enum class Kind { kIgnored, kUnknown, kCharacter, kRole } kind = Kind::kUnknown;
  KeyRole role{};
  char byte = 0;
};

Decoded decode(std::string_view key) {
  using Kind = Decoded::Kind;
  // Keys that poll key drops arrive empty; they are ignored without a sound.
  if (key.empty()) return {Kind::kIgnored};
  if (key.size() == 1) {
    auto byte = static_cast<std::uint8_t>(key[0]);
    if (is_entry_byte(byte)) return {Kind::kCharacter, {}, key[0]};
    if (const KeyRole* role = find_role(kByteKeys, byte)) return {Kind::kRole, *role};
    return {Kind::kUnknown};
  }
  if (key.size() == 2 && key[0] == '\0') {
    auto scan = static_cast<std::uint8_t>(key[1]);
    if (const KeyRole* role = find_role(kScanKeys, scan)) return {Kind::kRole, *role};
    if (is_function_key(scan)) return {Kind::kRole, {scan, Action::kNothing, false}};
  }
  return {Kind::kUnknown};
}

}  // namespace

LineEditor::Step LineEditor::feed(std::string_view key) {
  Decoded decoded = decode(key);
  switch (decoded.kind) {
    case Decoded::Kind::kIgnored:
      return {};
    case Decoded::Kind::kUnknown:
      return {Outcome::kBeep};
    case Decoded::Kind::kCharacter:
      return type_bytes(decoded.byte, 1);
    case Decoded::Kind::kRole:
      break;
  }
  if (decoded.role.insert_off) insert_ = false;
  switch (decoded.role.action) {
    case Action::kEnter:
      return {Outcome::kDone};
    case Action::kBackspace:
      // At the start of the entry Backspace deletes the byte under the cursor instead.
      if (cursor_ == 0) return erase(0, std::min<std::size_t>(1, entry_.size()));
      --cursor_;
      return erase(cursor_, cursor_ + 1);
    case Action::kDelete:
      return erase(cursor_, std::min(cursor_ + 1, entry_.size()));
    case Action::kEraseAll:
      cursor_ = 0;
      return erase(0, entry_.size());
    case Action::kEraseToEnd:
      return erase(cursor_, entry_.size());
    case Action::kHome:
      cursor_ = 0;
      return {};
    case Action::kEnd:
      cursor_ = entry_.size();
      return {};
    case Action::kLeft:
      if (cursor_ > 0) --cursor_;
      return {};
    case Action::kRight:
      // At the end of the entry Right types a blank.
      if (cursor_ == entry_.size()) return type_bytes(' ', 1);
      ++cursor_;
      return {};
    case Action::kWordLeft:
      word_left();
      return {};
    case Action::kWordRight:
      word_right();
      return {};
    case Action::kToggleInsert:
      insert_ = !insert_;
      return {};
    case Action::kTab:
      return type_bytes(' ', 8 - cursor_ % 8);
    case Action::kToggleFunctionKeys:
      return {Outcome::kToggleFunctionKeys};
    case Action::kNothing:
      return {};
    case Action::kBreak:
      cursor_ = entry_.size();
      return {Outcome::kBreak};
  }
  return {};
}

// Types count copies of a byte at the cursor: inserted in insert mode, over the bytes there in
// overwrite mode. Typing that would pass the length limit beeps and types nothing.
LineEditor::Step LineEditor::type_bytes(char byte, std::size_t count) {
  std::size_t new_length =
      insert_ ? entry_.size() + count : std::max(entry_.size(), cursor_ + count);
  if (new_length > kMaxLength) return {Outcome::kBeep};
  if (insert_) {
    entry_.insert(cursor_, count, byte);
  } else {
    entry_.replace(cursor_, std::min(count, entry_.size() - cursor_), count, byte);
  }
  std::size_t from = cursor_;
  cursor_ += count;
  return {Outcome::kContinue, from};
}

LineEditor::Step LineEditor::erase(std::size_t from, std::size_t to) {
  if (from >= to) return {};
  entry_.erase(from, to - from);
  return {Outcome::kContinue, from};
}

// To the start of the word before the cursor (or of the one it stands in).
void LineEditor::word_left() {
  std::size_t i = cursor_;
  while (i > 0 && !is_word_byte(entry_[i - 1])) --i;
  while (i > 0 && is_word_byte(entry_[i - 1])) --i;
  cursor_ = i;
}

// To the start of the next word, or to the end of the entry when none follows.
void LineEditor::word_right() {
  std::size_t i = cursor_;
  while (i < entry_.size() && is_word_byte(entry_[i])) ++i;
  while (i < entry_.size() && !is_word_byte(entry_[i])) ++i;
  cursor_ = i;
}

}  // namespace vornel
