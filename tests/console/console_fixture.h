// A console over scripted keys and a recording screen, for the console's own tests.
#pragma once

#include <gtest/gtest.h>

#include "services/console/console.h"
#include "tests/support/recording_sink.h"
#include "tests/support/scripted_keys.h"

namespace vornel {

class ConsoleTest : public testing::Test {
 protected:
  explicit ConsoleTest(bool terminal_output = true, bool terminal_input = true)
      : sink(terminal_output), keys(terminal_input) {}

  // The text of a row of the console's screen without trailing blanks.
  std::string row(int r) const {
    std::string text{console.screen().row_bytes(r)};
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  std::pair<int, int> cursor() const {
    return {console.screen().cursor_row(), console.screen().cursor_column()};
  }

  fakes::RecordingSink sink;
  fakes::ScriptedKeys keys;
  ErrorState errors;
  Console console{sink, keys, errors};
};

// The number of a raised error, or 0 when the call raises none.
template <typename Call>
int raised_error(Call call) {
  try {
    call();
  } catch (const RunError& e) {
    return e.number;
  }
  return 0;
}

}  // namespace vornel
