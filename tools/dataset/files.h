// Writing a data set into a folder and reading it back.
#pragma once

#include <filesystem>

#include "tools/dataset/layout.h"

namespace vornel::dataset {

inline constexpr const char* kIndividualsName = "INDIV2.DAT";
inline constexpr const char* kNotesName = "NOTES2.DAT";

// Writes a whole file, replacing what was there. Throws std::runtime_error on failure.
void write_file(const std::filesystem::path& path, const Bytes& bytes);
// Reads a whole file. Throws std::runtime_error on failure.
[[nodiscard]] Bytes read_file(const std::filesystem::path& path);

// Creates the folder if need be and writes both files into it, replacing any there.
void write_data_set(const std::filesystem::path& folder, const DataSet& set);
[[nodiscard]] DataSet read_data_set(const std::filesystem::path& folder);

}  // namespace vornel::dataset
