// Scratch folders for tests, made under the folder that TMPDIR names (/tmp when it is unset),
// so that the tests run the same on a machine whose temporary folder is elsewhere.
#pragma once

#include <filesystem>
#include <string>

namespace vornel::testing {

// A new, empty folder whose name starts with the prefix, in the temporary folder (or in the
// given one); throws when none can be made.
[[nodiscard]] std::filesystem::path make_scratch_folder(const std::string& prefix);
[[nodiscard]] std::filesystem::path make_scratch_folder(const std::string& prefix,
                                                        const std::filesystem::path& in);

// The temporary folder itself: TMPDIR's, or /tmp.
[[nodiscard]] std::filesystem::path temporary_folder();

}  // namespace vornel::testing
