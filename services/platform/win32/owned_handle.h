// A Windows handle owned by one object and closed when it goes, so that no handle leaks when a
// throw comes between opening it and storing it.
#pragma once

#include <windows.h>

#include <utility>

namespace vornel {

class OwnedHandle {
 public:
  OwnedHandle() = default;
  // Takes `handle`; null and INVALID_HANDLE_VALUE both stand for none.
  explicit OwnedHandle(HANDLE handle)
      : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
  ~OwnedHandle() { reset(); }
  OwnedHandle(OwnedHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  OwnedHandle& operator=(OwnedHandle&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;

  [[nodiscard]] bool usable() const { return handle_ != nullptr; }
  [[nodiscard]] HANDLE get() const { return handle_; }

  // Gives the handle up to the caller, who closes it from now on.
  [[nodiscard]] HANDLE release() { return std::exchange(handle_, nullptr); }

  void reset() {
    if (handle_ != nullptr) CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  HANDLE handle_ = nullptr;
};

// The console's screen buffer (L"CONOUT$") or input (L"CONIN$") of this process, opened for
// reading and writing; none when the process has no console.
[[nodiscard]] inline OwnedHandle open_console_device(const wchar_t* name) {
  return OwnedHandle(CreateFileW(name, GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                 nullptr));
}

}  // namespace vornel
