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
  return make_scratch_folder(prefix, temporary_folder());
}

std::filesystem::path make_scratch_folder(const std::string& prefix,
                                          const std::filesystem::path& in) {
  std::string pattern = (in / (prefix + "XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a scratch folder like " + pattern);
  }
  return pattern;
}

}  // namespace vornel::testing
