// Scratch folders under TMPDIR.
#include "tests/support/scratch_path.h"

#include <stdlib.h>

#include <stdexcept>

namespace vornel::testing {

std::filesystem::path temporary_folder() {
  const char* tmpdir = std::getenv("TMPDIR");
  if (tmpdir != nullptr && *tmpdir != '\0') return tmpdir;
  return "/tmp";
}

std::filesystem::path make_scratch_folder(const std::string& prefix) {
  std::string pattern = (temporary_folder() / (prefix + "XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a scratch folder like " + pattern);
  }
  return pattern;
}

}  // namespace vornel::testing
