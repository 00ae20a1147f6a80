// A temporary folder for tests on real files.
#include "tests/files/temp_folder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/support/scratch_path.h"

namespace vornel::testing_files {

TempFolder::TempFolder() : path_(testing::make_scratch_folder("vornel-")) {}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The error_code overload reports a failure instead of throwing, since an exception leaving a
  // destructor would end the test program.
  std::filesystem::remove_all(path_, ignored);
}

void TempFolder::write(const std::string& relative, const Text& bytes) const {
  auto file = path_ / relative;
  std::filesystem::create_directories(file.parent_path());
  // Binary mode keeps line feeds as given, and an existing file is replaced whole.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

Text TempFolder::read(const std::string& relative) const {
  // A file that cannot be opened reads as an empty text, just like an empty file.
  std::ifstream in(path_ / relative, std::ios::binary);
  return Text(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string TempFolder::listing(const std::string& relative) const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_ / relative)) {
    names.push_back(entry.path().filename().string());
  }
  // A directory_iterator gives its entries in no set order; sorted, files b and a always give "a
  // b".
  std::sort(names.begin(), names.end());
  std::string joined;
  for (const auto& name : names) joined += (joined.empty() ? "" : " ") + name;
  return joined;
}

Text pattern_bytes(std::size_t count) {
  Text bytes(count, '\0');
  // The period of 251 does not divide 512, so data shifted by such a block shows: byte 0 is 1,
  // byte 512 is 11.
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>(i % 251 + 1);
  return bytes;
}

}  // namespace vornel::testing_files
