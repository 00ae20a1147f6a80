// Data set files on disk.
#include "tools/dataset/files.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace vornel::dataset {
namespace {

[[noreturn]] void fail(const char* what, const std::filesystem::path& path) {
  throw std::runtime_error(std::string("cannot ") + what + " " + path.string() + ": " +
                           std::strerror(errno));
}

}  // namespace

void write_file(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) fail("create", path);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) fail("write", path);
}

Bytes read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail("open", path);
  // Read in large pieces: byte by byte through a stream iterator was most of the time of the
  // tests that read a large data set back, in the unoptimised sanitizer build.
  Bytes bytes;
  std::vector<char> piece(std::size_t{1} << 16);
  while (in.read(piece.data(), static_cast<std::streamsize>(piece.size())) || in.gcount() > 0) {
    const auto* begin = reinterpret_cast<const std::uint8_t*>(piece.data());
    bytes.insert(bytes.end(), begin, begin + in.gcount());
  }
  if (in.bad()) fail("read", path);
  return bytes;
}

void write_data_set(const std::filesystem::path& folder, const DataSet& set) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw std::runtime_error("cannot create " + folder.string() + ": " + error.message());
  write_file(folder / kIndividualsName, set.individuals);
  write_file(folder / kNotesName, set.notes);
}

DataSet read_data_set(const std::filesystem::path& folder) {
  return {read_file(folder / kIndividualsName), read_file(folder / kNotesName)};
}

}  // namespace vornel::dataset
