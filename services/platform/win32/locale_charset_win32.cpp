// The host's character set on Windows, for redirected streams and typed keys: code page 437
// bytes pass unchanged, the bytes the program wrote and reads on DOS. The console's own
// screen and keys go through Unicode and need no set of the host's.
#include "services/charset/host_charset.h"

namespace vornel {

HostCharset HostCharset::from_locale() {
  return code_page_bytes();
}

}  // namespace vornel
