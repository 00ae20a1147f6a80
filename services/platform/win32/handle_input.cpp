// The reader thread of a redirected standard input and the waits on what it has read.
#include "services/platform/win32/handle_input.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "services/platform/win32/console_control.h"
#include "services/runtime/interrupts.h"

namespace vornel {

namespace {

constexpr std::size_t kBlockSize = 4096;

// A manual-reset event of the reader's, closed with the shared state.
HANDLE made_event() {
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (event == nullptr) throw std::runtime_error("no event for the redirected input");
  return event;
}

}  // namespace

struct HandleInput::Shared {
  explicit Shared(HANDLE input) : handle(input), ready(made_event()) {}
  ~Shared() { CloseHandle(ready); }
  Shared(const Shared&) = delete;
  Shared& operator=(const Shared&) = delete;

  HANDLE handle;
  HANDLE ready;  // set while a block or the end waits to be taken
  std::mutex lock;
  std::condition_variable taken;  // the block was taken whole: the reader reads the next
  std::string block;
  std::size_t offset = 0;
  bool ended = false;
  bool failed = false;
  bool abandoned = false;

  // The reader thread: one ReadFile at a time, each into the block once the last is taken.
  void read_all() {
    std::string next(kBlockSize, '\0');
    for (;;) {
      {
        std::unique_lock<std::mutex> hold(lock);
        taken.wait(hold, [this] { return offset == block.size() || abandoned; });
        if (abandoned) return;
      }
      DWORD got = 0;
      const BOOL read =
          ReadFile(handle, next.data(), static_cast<DWORD>(next.size()), &got, nullptr);
      const DWORD error = read == 0 ? GetLastError() : ERROR_SUCCESS;
      std::lock_guard<std::mutex> hold(lock);
      if (read == 0 || got == 0) {
        ended = true;
        failed = read == 0 && error != ERROR_BROKEN_PIPE && error != ERROR_HANDLE_EOF;
      } else {
        block.assign(next, 0, got);
        offset = 0;
      }
      SetEvent(ready);
      if (ended) return;
    }
  }

  [[nodiscard]] bool has_block() const { return offset < block.size() || ended; }
};

HandleInput::HandleInput(void* handle) : shared_(std::make_shared<Shared>(handle)) {
  // The thread holds the shared state, which outlives this object while it reads.
  std::thread([shared = shared_] { shared->read_all(); }).detach();
}

HandleInput::~HandleInput() {
  std::lock_guard<std::mutex> hold(shared_->lock);
  shared_->abandoned = true;
  shared_->taken.notify_all();
}

bool HandleInput::wait_for_block(unsigned long timeout_ms) {
  const HANDLE both[2] = {shared_->ready, static_cast<HANDLE>(control_wake_event())};
  DWORD count = 2;
  for (;;) {
    {
      std::lock_guard<std::mutex> hold(shared_->lock);
      if (shared_->has_block()) return true;
    }
    if (pending_interrupt() != 0) return false;
    const DWORD woke = WaitForMultipleObjects(count, both, FALSE, timeout_ms);
    if (woke == WAIT_TIMEOUT) return false;
    if (woke == WAIT_FAILED) {
      // Cannot wait: the block is taken when it is there, without the wake-up.
      if (count == 1) throw std::runtime_error("cannot wait for the redirected input");
      count = 1;
    }
    // A wake-up without a terminating event is a break key for a console key source (none
    // reads here): the wait goes on for the input alone.
    if (woke == WAIT_OBJECT_0 + 1 && pending_interrupt() == 0) count = 1;
  }
}

InputReady HandleInput::wait(int timeout_ms) {
  throw_if_interrupted();
  const bool ready = wait_for_block(timeout_ms < 0 ? INFINITE : static_cast<DWORD>(timeout_ms));
  throw_if_interrupted();
  std::lock_guard<std::mutex> hold(shared_->lock);
  const bool at_end = shared_->ended && shared_->offset == shared_->block.size();
  return InputReady{.input = ready, .hangup = at_end && !shared_->failed, .woken = false};
}

std::int64_t HandleInput::read(char* bytes, std::size_t count) {
  if (!wait_for_block(INFINITE)) return -EINTR;
  std::int64_t got = 0;
  {
    std::lock_guard<std::mutex> hold(shared_->lock);
    Shared& shared = *shared_;
    const std::size_t left = shared.block.size() - shared.offset;
    if (left == 0) return shared.failed ? -EIO : 0;  // the end, and it stays set
    const std::size_t most = std::min(count, left);
    std::memcpy(bytes, shared.block.data() + shared.offset, most);
    shared.offset += most;
    got = static_cast<std::int64_t>(most);
    if (shared.offset == shared.block.size()) {
      ResetEvent(shared.ready);
      shared.taken.notify_all();
    }
  }
  throw_if_interrupted();
  return got;
}

}  // namespace vornel
