// A Latin-1 locale for tests of input in the locale's character set, built into a scratch
// directory, as few hosts have one installed (switch to it with ScopedLocale).
#pragma once

#include <stdlib.h>

#include <clocale>
#include <filesystem>
#include <string>

#include "tests/support/scoped_locale.h"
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

}  // namespace vornel::testing
