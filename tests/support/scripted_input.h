// An input device for tests that hands out a script of reads: bytes, or a failure with an
// errno, each read taking the next step; once the script is done every read ends the input.
// Every wait says that input is there, so the readers go on to read.
#pragma once

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <utility>

#include "services/keys/input_device.h"

namespace vornel::testing {

class ScriptedInput final : public InputDevice {
 public:
  struct Step {
    std::string bytes;
    int error = 0;  // when not 0 the read fails with this errno
  };
  explicit ScriptedInput(std::deque<Step> steps) : steps_(std::move(steps)) {}

  InputReady wait(int) override { return {.input = true, .hangup = false, .woken = false}; }
  std::int64_t read(char* bytes, std::size_t count) override {
    if (steps_.empty()) return 0;
    Step step = std::move(steps_.front());
    steps_.pop_front();
    if (step.error != 0) return -step.error;
    std::size_t n = std::min(count, step.bytes.size());
    std::memcpy(bytes, step.bytes.data(), n);
    return static_cast<std::int64_t>(n);
  }

 private:
  std::deque<Step> steps_;
};

}  // namespace vornel::testing
