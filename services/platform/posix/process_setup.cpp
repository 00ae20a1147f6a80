// The process-wide settings of a run on a POSIX system, and the locale's character set there:
// nl_langinfo names it, and the plain ASCII set of the C and POSIX locales is told from the rest
// by its names.
#include "services/platform/posix/process_setup.h"

#include <fcntl.h>
#include <langinfo.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>

#include "services/charset/host_charset.h"

namespace vornel {
namespace {

// Descriptors 0 to 2 are taken lowest first, so each open below lands on the closed one.
void open_closed_standard_streams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
    // Should another number come back, the stream stays closed rather than be a stray file.
    if (opened >= 0 && opened != fd) close(opened);
  }
}

}  // namespace

void set_up_process() {
  open_closed_standard_streams();
  std::setlocale(LC_CTYPE, "");
}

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

std::string home_folder_variable_value() {
  const char* value = std::getenv("HOME");
  return value != nullptr ? std::string(value) : std::string();
}

}  // namespace vornel
