// The scripted user on the pseudo-terminal.
#include "bench/terminal_script.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <string_view>
#include <vector>

namespace vornel::bench {
namespace {

using Clock = std::chrono::steady_clock;

double seconds_between(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

constexpr double kGiveUpSeconds = 120;

// What the script waits for on the terminal, and what it types then.
struct Step {
  std::string_view awaited;  // text in the output
  std::string typed;
  int quiet_ms;  // typed anyway after this long without output, should the text not show
};

constexpr int kSettleMs = 50;   // the awaited text has shown: let the output settle
constexpr int kRetryMs = 2000;  // after the last step: type a key again now and then

class TerminalScript {
 public:
  TerminalScript(int master, const std::string& line)
      : master_(master),
        steps_{{"any key", " ", 1500}, {"Files:", line + "\r", 1500}, {"Hit any key", " ", 10000}} {
  }

  // Drives the program until the terminal closes.
  TerminalRun run() {
    TerminalRun out;
    const Clock::time_point start = Clock::now();
    for (;;) {
      pollfd poller{master_, POLLIN, 0};
      const int ready = poll(&poller, 1, 100);
      if (ready < 0 && errno == EINTR) continue;
      if (ready > 0 && !drain(out.bytes)) break;
      if (ready == 0) advance_when_quiet();
      if (seconds_between(start, Clock::now()) > kGiveUpSeconds) {
        out.gave_up = true;
        break;
      }
    }
    const Clock::time_point end = Clock::now();
    if (timing_) out.seconds = seconds_between(*timing_, stop_.value_or(end));
    return out;
  }

 private:
  // Reads what is there; false once the terminal has closed.
  bool drain(std::uint64_t& bytes) {
    char buffer[65536];
    const ssize_t got = read(master_, buffer, sizeof buffer);
    if (got <= 0) return got < 0 && errno == EINTR;
    bytes += static_cast<std::uint64_t>(got);
    tail_.append(buffer, static_cast<std::size_t>(got));
    if (tail_.size() > 8192) tail_.erase(0, tail_.size() - 4096);
    last_output_ = Clock::now();
    if (next_ < steps_.size() && tail_.find(steps_[next_].awaited) != std::string::npos) {
      seen_ = true;
    }
    if (next_ == 2 && seen_ && !stop_) stop_ = Clock::now();
    return true;
  }

  // Types the next step's answer once its text has shown and the output has gone quiet, or
  // after a long quiet spell even without the text.
  void advance_when_quiet() {
    if (!last_output_) return;
    const auto quiet =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - *last_output_);
    if (next_ >= steps_.size()) {
      if (quiet.count() >= kRetryMs) type(" ");
      return;
    }
    if (quiet.count() < (seen_ ? kSettleMs : steps_[next_].quiet_ms)) return;
    if (next_ == 2 && !stop_) stop_ = *last_output_;
    type(steps_[next_].typed);
    if (next_ == 1) timing_ = Clock::now();
    ++next_;
    tail_.clear();
    seen_ = false;
  }

  void type(const std::string& text) {
    (void)!write(master_, text.data(), text.size());
    last_output_ = Clock::now();
  }

  int master_;
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  bool seen_ = false;
  std::string tail_;
  std::optional<Clock::time_point> last_output_;
  std::optional<Clock::time_point> timing_;
  std::optional<Clock::time_point> stop_;
};

}  // namespace

TerminalRun answer_on_terminal(int master, const std::string& line) {
  return TerminalScript(master, line).run();
}

}  // namespace vornel::bench
