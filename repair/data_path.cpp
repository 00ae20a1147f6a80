// The data path and the names built from it.
#include "repair/data_path.h"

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

}  // namespace vornel
