// The current LC_CTYPE locale switched for the length of a scope, for tests of conversion to
// and from the locale's character set.
#pragma once

#include <stdlib.h>

#include <clocale>
#include <string>

namespace vornel::testing {

// LC_CTYPE set to a locale until the end of the scope (and LOCPATH, when given).
class ScopedLocale {
 public:
  explicit ScopedLocale(const char* name, const std::string& locale_path = {})
      : saved_(std::setlocale(LC_CTYPE, nullptr)), set_path_(!locale_path.empty()) {
    if (set_path_) set_variable("LOCPATH", locale_path.c_str());
    taken_ = std::setlocale(LC_CTYPE, name) != nullptr;
  }
  ~ScopedLocale() {
    std::setlocale(LC_CTYPE, saved_.c_str());
    if (set_path_) set_variable("LOCPATH", nullptr);
  }
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;

  [[nodiscard]] bool taken() const { return taken_; }

 private:
  // Sets an environment variable, or removes it when value is null.
  static void set_variable(const char* name, const char* value) {
#ifdef _WIN32
    _putenv_s(name, value != nullptr ? value : "");
#else
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
#endif
  }

  std::string saved_;
  bool set_path_;
  bool taken_ = false;
};

}  // namespace vornel::testing
