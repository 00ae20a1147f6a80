// The seam through which a redirected console's bytes leave: one call that writes them all, on
// the real device a descriptor (services/platform/posix/descriptors.h) or a Windows
// handle (services/platform/win32/standard_handles.h), so that the stream backend is the same on
// every platform and a test can make a write fail.
#pragma once

#include <string_view>

namespace vornel {

class ByteOutput {
 public:
  virtual ~ByteOutput() = default;
  // Writes every byte as it is. False when the write failed (a closed pipe, a full disk); the
  // bytes are then lost.
  [[nodiscard]] virtual bool write_all(std::string_view bytes) = 0;
};

}  // namespace vornel
