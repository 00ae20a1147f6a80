// The device names the Windows file system keeps in every folder, and the wildcard test.
#include "services/files/windows_names.h"

#include <array>

#include "services/charset/letter_case.h"
#include "services/text_split.h"

namespace vornel {

namespace {

constexpr std::array<std::string_view, 7> kDevices = {"CON",    "PRN",     "AUX",   "NUL",
                                                      "CONIN$", "CONOUT$", "CLOCK$"};
constexpr std::array<std::string_view, 2> kNumberedDevices = {"COM", "LPT"};
// Superscript one, two and three in UTF-8, which the system counts as port digits too.
constexpr std::array<std::string_view, 3> kSuperscriptDigits = {"\xC2\xB9", "\xC2\xB2", "\xC2\xB3"};

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ascii_upper(a[i]) != ascii_upper(b[i])) return false;
  }
  return true;
}

bool is_port_digit(std::string_view rest) {
  if (rest.size() == 1) return rest[0] >= '0' && rest[0] <= '9';
  for (std::string_view digit : kSuperscriptDigits) {
    if (rest == digit) return true;
  }
  return false;
}

}  // namespace

bool is_windows_device_name(std::string_view component) {
  // The system reads "NUL.TXT" and "NUL  " as NUL: the base name ends at the first dot, and
  // trailing spaces do not count.
  std::string_view base = component.substr(0, component.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  for (std::string_view device : kDevices) {
    if (equal_ignoring_case(base, device)) return true;
  }
  if (base.size() < 4) return false;
  for (std::string_view prefix : kNumberedDevices) {
    if (equal_ignoring_case(base.substr(0, 3), prefix) && is_port_digit(base.substr(3))) {
      return true;
    }
  }
  return false;
}

bool path_names_windows_device(std::string_view path) {
  for (std::string_view component :
       split_text(path, [](char c) { return c == '/' || c == '\\'; })) {
    if (is_windows_device_name(component)) return true;
  }
  return false;
}

bool path_has_wildcard(std::string_view path) {
  // The question mark of a "\\?\" path's prefix is the prefix, not a wildcard.
  auto separator = [](char c) { return c == '/' || c == '\\'; };
  if (path.size() >= 4 && separator(path[0]) && separator(path[1]) && path[2] == '?' &&
      separator(path[3])) {
    path.remove_prefix(4);
  }
  return path.find_first_of("*?") != std::string_view::npos;
}

}  // namespace vornel
