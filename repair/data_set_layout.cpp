// The arithmetic on the data set's layout: the data path and the names built from it, and the
// individual count and the last record it takes in.
#include "repair/data_set_layout.h"

#include <cmath>

namespace vornel {

Text normalise_data_path(const Text& entry) {
  if (!entry.empty() && entry.back() == '\\') return entry;
  return entry + '\\';
}

Text data_set_file_name(const Text& data_path, std::string_view file_name) {
  Text name = data_path;
  name += file_name;
  return name;
}

float individual_count(std::int32_t individuals_file_length) {
  return static_cast<float>(static_cast<double>(individuals_file_length) /
                            static_cast<double>(paf::kIndividualRecordLength));
}

std::int32_t last_individual_record(float count) {
  // A file length is below 2 to the power 31, so its count fits a record number.
  double whole = std::floor(static_cast<double>(count));
  return whole < 0 ? 0 : static_cast<std::int32_t>(whole);
}

}  // namespace vornel
