// Reading a terminal's bytes and turning them into keys.
#include "services/keys/terminal_keys.h"

#include <cerrno>
#include <utility>

#include "services/runtime/interrupts.h"
#include "services/runtime/run_error.h"

namespace vornel {
namespace {

// Bytes from the input device are read in blocks, fed one by one to the decoder, and the finished
// keys queue up for poll() and wait() to hand out oldest first. An unfinished sequence is ended by
// the clock: once the escape delay has passed since the last read, both call the decoder's
// pause(). A hangup or end of input leaves by exception, not as a key read.
constexpr std::size_t kReadSize = 256;

[[noreturn]] void terminal_gone() {
  throw Interrupted{kHangupSignal};
}

}  // namespace

TerminalKeys::TerminalKeys(std::unique_ptr<InputDevice> input, KeyDecoder decoder,
                           std::function<void()> on_resize, std::chrono::milliseconds escape_delay)
    : input_(std::move(input)),
      decoder_(std::move(decoder)),
      on_resize_(std::move(on_resize)),
      escape_delay_(escape_delay) {}

std::optional<KeyRead> TerminalKeys::poll() {
  while (read_waiting_bytes()) {
  }
  // An ESC alone becomes the Esc key only once the delay has passed without more bytes.
  if (keys_.empty() && decoder_.pending() && delay_left().count() <= 0) take(decoder_.pause());
  if (keys_.empty()) return std::nullopt;
  return next_key();
}

KeyRead TerminalKeys::wait() {
  // A timeout brings neither input nor hangup, so the loop measures the delay again. A pause that
  // gives a dropped key leaves the queue empty, and the wait goes on.
  while (keys_.empty()) {
    int timeout_ms = -1;
    if (decoder_.pending()) {
      std::chrono::milliseconds left = delay_left();
      if (left.count() <= 0) {
        take(decoder_.pause());
        continue;
      }
      timeout_ms = static_cast<int>(left.count());
    }
    InputReady ready = input_->wait(timeout_ms);
    if (ready.woken) resized();
    // Input comes before a hangup, so bytes still waiting when the line closed are decoded first.
    if (ready.input) {
      read_bytes();
    } else if (ready.hangup) {
      terminal_gone();
    }
  }
  return next_key();
}

void TerminalKeys::discard_typeahead() {
  while (read_waiting_bytes()) {
  }
  keys_.clear();
  // Otherwise the next byte typed would be taken as part of a half-read sequence.
  decoder_.reset();
  bytes_.clear();
}

bool TerminalKeys::read_waiting_bytes() {
  InputReady ready = input_->wait(0);
  if (ready.woken) resized();
  if (!ready.input) {
    if (ready.hangup) terminal_gone();
    return false;
  }
  read_bytes();
  return true;
}

void TerminalKeys::read_bytes() {
  char bytes[kReadSize];
  std::int64_t got = input_->read(bytes, sizeof bytes);
  if (got == -EINTR || got == -EAGAIN) {
    throw_if_interrupted();
    return;
  }
  // End of file or EIO on a terminal: its window was closed or the line hung up.
  if (got <= 0) terminal_gone();
  for (std::int64_t i = 0; i < got; ++i) {
    if (observer_) bytes_.push_back(bytes[i]);
    take(decoder_.feed(static_cast<std::uint8_t>(bytes[i])));
  }
  last_byte_ = std::chrono::steady_clock::now();
}

void TerminalKeys::take(const std::optional<Text>& key) {
  if (!key) return;
  take_one(*key);
  // Fetched before the next feed, which could overwrite it: ESC ESC x queues Esc, then Alt-x.
  if (std::optional<Text> second = decoder_.take_second()) take_one(*second);
}

void TerminalKeys::take_one(const Text& key) {
  if (observer_) {
    // The first key of such a pair gets all the bytes, the second an empty list.
    observer_(bytes_, key);
    bytes_.clear();
  }
  // A dropped key is taken from the input and forgotten.
  if (!key.empty()) keys_.push_back(key);
}

void TerminalKeys::resized() {
  if (on_resize_) on_resize_();
}

std::chrono::milliseconds TerminalKeys::delay_left() const {
  auto waited = std::chrono::steady_clock::now() - last_byte_;
  // Rounded up: 10.2 ms waited of 50 counts as 11 and leaves 39.
  return escape_delay_ - std::chrono::ceil<std::chrono::milliseconds>(waited);
}

KeyRead TerminalKeys::next_key() {
  KeyRead read{.end_of_input = false, .key = std::move(keys_.front())};
  keys_.pop_front();
  return read;
}

}  // namespace vornel
