// Scratch folders under TMPDIR.
#include "tests/support/scratch_path.h"

#include <stdlib.h>

#include <random>
#include <stdexcept>

namespace vornel::testing {

// Makes uniquely named folders under a base folder: the one-argument form takes the base from the
// environment, and the other tries names until a folder has really been created. An empty TMPDIR
// counts as unset.
std::filesystem::path temporary_folder() {
  const char* tmpdir = std::getenv("TMPDIR");
  if (tmpdir != nullptr && *tmpdir != '\0') return tmpdir;
#ifdef _WIN32
  return std::filesystem::temp_directory_path();
#else
  return "/tmp";
#endif
}

std::filesystem::path make_scratch_folder(const std::string& prefix) {
  return make_scratch_folder(prefix, temporary_folder());
}

std::filesystem::path make_scratch_folder(const std::string& prefix,
                                          const std::filesystem::path& in) {
  std::string pattern = (in / (prefix + "XXXXXX")).string();
#ifdef _WIN32
  // No mkdtemp: six random letters and digits, until a name is free.
  static constexpr char kNameCharacters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device seed;
  std::mt19937 random(seed());
  // The bounds are inclusive and sizeof counts the closing NUL: 37 - 2 = 35, the index of '9'.
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kNameCharacters - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = prefix;
    for (int i = 0; i < 6; ++i) name += kNameCharacters[pick(random)];
    std::error_code error;
    // False means the name is taken or the creation failed; both lead to another attempt.
    if (std::filesystem::create_directory(in / name, error)) return in / name;
  }
#else
  // mkdtemp writes the chosen letters over the six X's in place, so pattern now holds the new
  // folder's path.
  if (mkdtemp(pattern.data()) != nullptr) return pattern;
#endif
  throw std::runtime_error("cannot make a scratch folder like " + pattern);
}

}  // namespace vornel::testing
