// Fuzz target: the key decoder over random terminal bytes (malformed escape sequences, broken
// UTF-8, escape delays between any two bytes), and the keys it gives fed to the line editor and
// to read line. The input: a flags byte, the row and column where read line starts, a prompt
// (its length, then its bytes), a cursor position to try (two 16-bit values), a number to
// print before read line (the four bytes of a single-precision value), then the terminal
// bytes; in these, 0xFF 0x00 is the escape delay passing and 0xFF with any other byte stands
// for that byte (so 0xFF 0xFF is the byte 0xFF).
// Flag 1 runs read line on redirected input instead, the terminal bytes split into lines.
// Flag 2 adds a terminal description: after the cursor position, a count and that many key
// sequences (each its length, then its bytes), given to the capability names by a hash.
// Flag 4 takes the bytes as key texts instead, with no decoder: NUL and the byte after it are
// a two-byte key (any scan code), every other byte a one-byte key.
// Properties: every key text has the console's form; the entry never passes 255 bytes and its
// cursor stays in it; read line gives what the line editor makes of the same keys, ends its
// entries with a line end, and keeps the screen's cursor within 25 rows and 80 columns.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "services/console/console.h"
#include "services/keys/key_decoder.h"
#include "services/keys/key_table.h"
#include "services/model/line_editor.h"
#include "services/runtime/error_state.h"
#include "services/runtime/run_error.h"
#include "tests/fuzz/checked_screen.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/support/scripted_keys.h"

namespace vornel::fuzz {
namespace {

constexpr std::uint8_t kMarker = 0xFF;
constexpr std::uint8_t kRedirected = 1, kDescribed = 2, kKeyTexts = 4;
constexpr std::size_t kCapabilitySlots = 16;
constexpr int kMostEntries = 16;
const Text kEnter = "\r";

struct Key {
  Text text;
  bool after_pause = false;
};

void check_key(const Text& key) {
  FUZZ_CHECK(key.size() <= 2, printable(key));
  FUZZ_CHECK(key.size() != 1 || key[0] != '\0', "a lone NUL is no key");
  FUZZ_CHECK(key.size() != 2 || key[0] == '\0', printable(key));
}

// Key texts straight from the bytes, as a key source could give them.
std::vector<Key> key_texts(const std::string& stream) {
  std::vector<Key> keys;
  for (std::size_t i = 0; i < stream.size(); ++i) {
    if (stream[i] == '\0' && i + 1 < stream.size()) {
      keys.push_back({stream.substr(i, 2), false});
      ++i;
    } else if (stream[i] != '\0') {
      keys.push_back({stream.substr(i, 1), false});
    }
  }
  return keys;
}

// A terminal description whose key capabilities are the given sequences, spread over the names.
SequenceTable described_table(const std::vector<std::string>& sequences) {
  return build_sequence_table([&](const char* name) -> std::optional<std::string> {
    std::uint32_t hash = 2166136261u;
    for (const char* c = name; *c != '\0'; ++c) {
      hash = (hash ^ static_cast<std::uint8_t>(*c)) * 16777619u;
    }
    std::size_t slot = hash % kCapabilitySlots;
    if (slot >= sequences.size()) return std::nullopt;
    return sequences[slot];
  });
}

// The keys of a terminal byte stream, each marked when an escape delay came before it.
std::vector<Key> decode(const std::string& stream, const SequenceTable& sequences) {
  KeyDecoder decoder(sequences);
  std::vector<Key> keys;
  bool paused = false;
  auto take_one = [&](const std::optional<Text>& key) {
    if (!key) return;
    check_key(*key);
    if (!key->empty()) keys.push_back({*key, paused});
    paused = false;
  };
  auto take = [&](const std::optional<Text>& key) {
    take_one(key);
    take_one(decoder.take_second());
  };
  for (std::size_t i = 0; i < stream.size(); ++i) {
    auto byte = static_cast<std::uint8_t>(stream[i]);
    if (byte == kMarker && i + 1 < stream.size() && stream[i + 1] == '\0') {
      ++i;
      take(decoder.pause());
      FUZZ_CHECK(!decoder.pending(), "bytes still pending after the escape delay");
      paused = true;
      continue;
    }
    if (byte == kMarker && i + 1 < stream.size()) ++i;
    take(decoder.feed(byte));
  }
  take(decoder.pause());
  return keys;
}

// What the line editor makes of the keys: the entries Enter ends, and whether a break came.
struct Edited {
  std::vector<Text> entries;
  bool broken = false;
};

Edited edit(const std::vector<Key>& keys) {
  Edited edited;
  LineEditor editor;
  for (const Key& key : keys) {
    LineEditor::Step step = editor.feed(key.text);
    FUZZ_CHECK(editor.entry().size() <= LineEditor::kMaxLength, printable(editor.entry()));
    FUZZ_CHECK(editor.cursor() <= editor.entry().size(), printable(editor.entry()));
    FUZZ_CHECK(
        step.changed_from == LineEditor::kUnchanged || step.changed_from <= LineEditor::kMaxLength,
        printable(key.text));
    if (step.outcome == LineEditor::Outcome::kBreak) {
      edited.broken = true;
      return edited;
    }
    if (step.outcome == LineEditor::Outcome::kDone) {
      edited.entries.push_back(editor.entry());
      editor = LineEditor{};
    }
  }
  return edited;
}

// A cursor position out of range raises 5 and leaves the cursor where it was.
void try_position(Console& console, std::int16_t row, std::int16_t column) {
  const int old_row = console.screen().cursor_row(), old_column = console.screen().cursor_column();
  try {
    console.position_cursor(row, column);
    FUZZ_CHECK(row >= 1 && row <= 25 && column >= 1 && column <= 80, "a bad position was taken");
  } catch (const RunError& raised) {
    FUZZ_CHECK(raised.number == error::kIllegalFunctionCall, std::to_string(raised.number));
    FUZZ_CHECK(
        console.screen().cursor_row() == old_row && console.screen().cursor_column() == old_column,
        "the cursor moved");
  }
}

void read_lines_on_terminal(Console& console, fakes::ScriptedKeys& keys, const Text& prompt,
                            const Edited& expected) {
  for (std::size_t n = 0; n < expected.entries.size() || expected.broken; ++n) {
    Text target = "unchanged";
    try {
      console.read_line(prompt, target);
    } catch (const BreakTyped&) {
      FUZZ_CHECK(expected.broken && n == expected.entries.size(), "an unexpected break");
      FUZZ_CHECK(target == "unchanged", "a break changed the target");
      return;
    } catch (const fakes::ScriptExhausted&) {
      FUZZ_CHECK(false, "read line wanted more keys than the line editor");
    }
    FUZZ_CHECK(n < expected.entries.size(), "read line ended an entry the editor did not");
    FUZZ_CHECK(target == expected.entries[n],
               printable(target) + " != " + printable(expected.entries[n]));
    FUZZ_CHECK(console.screen().cursor_column() == 1, "no line end after the entry");
    FUZZ_CHECK(console.cursor_shape() == CursorShape::kHidden, "the cursor is still shown");
  }
  FUZZ_CHECK(keys.keys_left() == 0, "keys left after the last entry");
}

void read_lines_redirected(Console& console, fakes::ScriptedKeys& keys, const Text& prompt,
                           const std::string& stream) {
  FuzzInput lines(reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size());
  std::vector<Text> typed;
  while (!lines.empty() && typed.size() < kMostEntries) typed.push_back(lines.line());
  for (const Text& line : typed) keys.add_line(line);
  for (const Text& line : typed) {
    Text target;
    console.read_line(prompt, target);
    FUZZ_CHECK(target == line.substr(0, LineEditor::kMaxLength), printable(target));
    FUZZ_CHECK(console.screen().cursor_column() == 1, "no line end after the entry");
  }
  Text target;
  try {
    console.read_line(prompt, target);
    FUZZ_CHECK(false, "read line past the end of the input");
  } catch (const RunError& raised) {
    FUZZ_CHECK(raised.number == error::kInputPastEndOfFile, std::to_string(raised.number));
  }
}

}  // namespace
}  // namespace vornel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vornel;
  using namespace vornel::fuzz;
  FuzzInput input(data, size);
  const std::uint8_t flags = input.byte();
  const auto row = static_cast<std::int16_t>(1 + input.byte() % 25);
  const auto column = static_cast<std::int16_t>(1 + input.byte() % 80);
  const Text prompt = input.bytes(input.byte() % 100);
  const auto try_row = static_cast<std::int16_t>(input.u16());
  const auto try_column = static_cast<std::int16_t>(input.u16());
  const float number = std::bit_cast<float>(
      static_cast<std::uint32_t>(input.u16() | static_cast<std::uint32_t>(input.u16()) << 16));
  std::vector<std::string> capabilities;
  if (flags & kDescribed) {
    for (int n = input.byte() % 9; n > 0; --n)
      capabilities.push_back(input.bytes(input.byte() % 16));
  }
  const std::string stream = input.rest();
  const bool redirected = (flags & kRedirected) != 0;

  CheckedScreen screen(!redirected);
  fakes::ScriptedKeys keys(!redirected);
  ErrorState errors;
  Console console(screen, keys, errors);
  console.position_cursor(row, column);
  try_position(console, try_row, try_column);
  console.print_number_with_line_end(number);
  FUZZ_CHECK(console.screen().cursor_column() == 1, "no line end after the number");
  if (redirected) {
    read_lines_redirected(console, keys, prompt, stream);
    return 0;
  }
  static const SequenceTable kBuiltIn = built_in_sequence_table();
  std::vector<Key> decoded =
      (flags & kKeyTexts)
          ? key_texts(stream)
          : decode(stream, (flags & kDescribed) ? described_table(capabilities) : kBuiltIn);
  if (decoded.size() > kMostEntries * 300) decoded.resize(kMostEntries * 300);
  decoded.push_back({kEnter, false});
  Edited expected = edit(decoded);
  for (const Key& key : decoded) {
    if (key.after_pause) keys.pause();
    keys.type({key.text});
  }
  read_lines_on_terminal(console, keys, prompt, expected);
  return 0;
}
