// WriteFile until every byte is out or the handle refuses.
#include "services/platform/win32/handle_output.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>

namespace vornel {

bool HandleOutput::write_all(std::string_view bytes) {
  // One WriteFile takes at most a DWORD of bytes; a long text goes in several.
  constexpr std::size_t kMostAtOnce = 1 << 30;
  while (!bytes.empty()) {
    const auto count = static_cast<DWORD>(std::min(bytes.size(), kMostAtOnce));
    DWORD written = 0;
    if (WriteFile(handle_, bytes.data(), count, &written, nullptr) == 0 || written == 0) {
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}

}  // namespace vornel
