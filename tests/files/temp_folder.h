// A fresh folder under TMPDIR (or /tmp) for tests that work on real files, removed with all it
// holds.
#pragma once

#include <filesystem>
#include <string>

#include "services/text.h"

namespace vornel::testing_files {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes a file (and the folders above it) below the folder.
  void write(const std::string& relative, const Text& bytes) const;
  [[nodiscard]] Text read(const std::string& relative) const;
  // The names in a folder below this one, sorted.
  [[nodiscard]] std::string listing(const std::string& relative = ".") const;

 private:
  std::filesystem::path path_;
};

// Bytes 1, 2, ... 251, 1, 2, ...: no zero byte, so zero filling shows.
[[nodiscard]] Text pattern_bytes(std::size_t count);

}  // namespace vornel::testing_files
