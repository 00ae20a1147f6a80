// The locale's character set on a POSIX system: nl_langinfo names it, and the plain ASCII set
// of the C and POSIX locales is told from the rest by its names.
#include <langinfo.h>

#include <array>
#include <cstring>

#include "services/charset/host_charset.h"

namespace vornel {

namespace {

// The names glibc and others give the plain ASCII set of the C and POSIX locales.
constexpr std::array<const char*, 3> kAsciiCodesets = {"ANSI_X3.4-1968", "ASCII", "US-ASCII"};

bool locale_is_ascii() {
  const char* codeset = nl_langinfo(CODESET);
  if (codeset == nullptr) return true;
  for (const char* ascii : kAsciiCodesets) {
    if (std::strcmp(codeset, ascii) == 0) return true;
  }
  return false;
}

}  // namespace

HostCharset HostCharset::from_locale() {
  return of_locale_set(locale_is_ascii());
}

}  // namespace vornel
