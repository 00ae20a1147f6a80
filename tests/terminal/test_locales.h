// Locales for tests of input in the locale's character set: the current LC_CTYPE switched for
// the length of a scope, and a Latin-1 locale built into a scratch directory, as few hosts
// have one installed.
#pragma once

#include <stdlib.h>

#include <clocale>
#include <filesystem>
#include <string>

#include "tests/terminal/scratch_dir.h"

namespace vornel::testing {

// A French locale in ISO-8859-1, made with localedef; use it with LOCPATH set to path().
class Latin1Locale {
 public:
  static constexpr const char* kName = "fr_FR.ISO-8859-1";

  Latin1Locale() {
    const std::string command =
        "localedef -i fr_FR -f ISO-8859-1 '" + dir_.file(kName) + "' >/dev/null 2>&1";
    [[maybe_unused]] int status = std::system(command.c_str());
    built_ = std::filesystem::exists(dir_.file(kName) + "/LC_CTYPE");
  }

  [[nodiscard]] bool built() const { return built_; }
  [[nodiscard]] const std::string& path() const { return dir_.path(); }

 private:
  ScratchDir dir_;
  bool built_ = false;
};

// LC_CTYPE set to a locale until the end of the scope (and LOCPATH, when given).
class ScopedLocale {
 public:
  explicit ScopedLocale(const char* name, const std::string& locale_path = {})
      : saved_(std::setlocale(LC_CTYPE, nullptr)), set_path_(!locale_path.empty()) {
    if (set_path_) setenv("LOCPATH", locale_path.c_str(), 1);
    taken_ = std::setlocale(LC_CTYPE, name) != nullptr;
  }
  ~ScopedLocale() {
    std::setlocale(LC_CTYPE, saved_.c_str());
    if (set_path_) unsetenv("LOCPATH");
  }
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;

  [[nodiscard]] bool taken() const { return taken_; }

 private:
  std::string saved_;
  bool set_path_;
  bool taken_ = false;
};

}  // namespace vornel::testing
