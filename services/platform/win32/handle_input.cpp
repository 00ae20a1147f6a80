// ReadFile and PeekNamedPipe on a redirected standard input.
#include "services/platform/win32/handle_input.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>

#include "services/runtime/interrupts.h"

namespace vornel {

HandleInput::HandleInput(void* handle)
    : handle_(handle), pipe_(GetFileType(handle) == FILE_TYPE_PIPE) {}

InputReady HandleInput::wait(int timeout_ms) {
  throw_if_interrupted();
  if (timeout_ms != 0 || !pipe_) return InputReady{.input = true, .hangup = false, .woken = false};
  DWORD waiting = 0;
  if (PeekNamedPipe(handle_, nullptr, 0, nullptr, &waiting, nullptr) == 0) {
    // The writer has gone: the read gives the end of the input.
    return InputReady{.input = true, .hangup = GetLastError() == ERROR_BROKEN_PIPE, .woken = false};
  }
  return InputReady{.input = waiting > 0, .hangup = false, .woken = false};
}

std::int64_t HandleInput::read(char* bytes, std::size_t count) {
  const auto most = static_cast<DWORD>(std::min<std::size_t>(count, 1 << 30));
  DWORD got = 0;
  if (ReadFile(handle_, bytes, most, &got, nullptr) == 0) {
    const DWORD error = GetLastError();
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;
    // A console control event's handler cancels a read that blocks (CancelSynchronousIo), as
    // a signal interrupts one on POSIX: the caller then looks for the interrupt.
    if (error == ERROR_OPERATION_ABORTED) return -EINTR;
    return -EIO;
  }
  throw_if_interrupted();
  return got;
}

}  // namespace vornel
