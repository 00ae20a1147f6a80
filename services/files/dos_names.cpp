// DOS file name normalisation and the directory form of single names.
#include "services/files/dos_names.h"

#include <algorithm>
#include <array>

#include "services/runtime/run_error.h"

namespace vornel {

namespace {

// The colon is in this set, so once the drive prefix has been taken off, a second colon makes the
// name bad. Separators and wildcards are left out because they have tests of their own.
constexpr std::string_view kForbiddenCharacters = "\"+,:;<=>[]|";
constexpr std::size_t kLongestName = 129;
constexpr std::size_t kLongestBase = 8;
constexpr std::size_t kLongestTypedExtension = 3;
// After a dot that normalising put in, one character more survives than after a typed dot.
constexpr std::size_t kLongestInsertedExtension = 4;

constexpr std::array<std::string_view, 9> kDeviceNames = {"KYBD", "SCRN", "CONS", "COM1", "COM2",
                                                          "LPT1", "LPT2", "LPT3", "PIPE"};

// The cast matters where char is signed: without it, bytes from 128 up would be negative and count
// as control characters.
bool is_forbidden(char c) {
  return static_cast<unsigned char>(c) < 32 ||
         kForbiddenCharacters.find(c) != std::string_view::npos;
}
bool is_separator(char c) {
  return c == '\\' || c == '/';
}
bool is_wildcard(char c) {
  return c == '*' || c == '?';
}

Text upper_case(std::string_view text) {
  Text upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

// The loop runs one step past the last character so that the final piece is pushed too. Empty
// pieces are kept for the callers to skip: "\A\" gives "", "A" and "". The pieces are views, so
// the path must outlive them.
std::vector<std::string_view> split_at_separators(std::string_view path) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || is_separator(path[i])) {
      pieces.push_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return pieces;
}

// The 8.3 rule for one component that does not start with a dot: at most one dot; a base of
// more than eight characters gets a dot before its ninth, and then may not have a typed dot.
std::optional<Text> shape_component(std::string_view piece) {
  // With no dot, the base is the whole piece. "ABCDEFGHIJKLM" becomes "ABCDEFGH.IJKL", while
  // "NOTES.TEXT" becomes "NOTES.TEX" and "NOTES." keeps its dot.
  auto dot = piece.find('.');
  if (dot != std::string_view::npos && piece.find('.', dot + 1) != std::string_view::npos) {
    return std::nullopt;
  }
  std::string_view base = piece.substr(0, dot);
  if (base.size() > kLongestBase) {
    if (dot != std::string_view::npos) return std::nullopt;
    return Text(base.substr(0, kLongestBase)) + "." +
           Text(base.substr(kLongestBase, kLongestInsertedExtension));
  }
  if (dot == std::string_view::npos) return Text(piece);
  return Text(base) + "." + Text(piece.substr(dot + 1, kLongestTypedExtension));
}

NormalisedName bad_name() {
  return {{}, error::kBadFileName};
}

// The components that remain after "." and ".." are applied, each in its 8.3 form. The one that
// remains last names the file and may hold no wildcard as typed: "NOTES*.DAT\." is refused too.
std::optional<std::vector<Text>> normalise_components(std::string_view path) {
  std::vector<Text> components;
  // Runs in step with components, since shaping can cut a wildcard away: "NOTES.TXT*" is shaped to
  // "NOTES.TXT" but must still be refused.
  std::vector<std::string_view> typed;
  for (std::string_view piece : split_at_separators(path)) {
    if (piece.empty() || piece == ".") continue;
    if (piece == "..") {
      if (components.empty()) return std::nullopt;  // above the root
      components.pop_back();
      typed.pop_back();
      continue;
    }
    if (piece.front() == '.') return std::nullopt;  // "...", ".X"
    auto shaped = shape_component(piece);
    if (!shaped) return std::nullopt;
    components.push_back(std::move(*shaped));
    typed.push_back(piece);
  }
  if (!typed.empty() && std::any_of(typed.back().begin(), typed.back().end(), is_wildcard)) {
    return std::nullopt;
  }
  return components;
}

}  // namespace

// Builds "X:\..." from a typed name. With current directory "PAF" on C, "c:notes.text" becomes
// "C:\PAF\NOTES.TEX".
NormalisedName normalise_dos_name(std::string_view name, char current_drive,
                                  const CurrentDirectoryOf& current_directory) {
  Text upper = upper_case(name);
  char drive = current_drive;
  // A view into upper, which must stay unchanged while rest is in use.
  std::string_view rest = upper;
  if (upper.size() >= 2 && upper[1] == ':') {
    drive = upper[0];
    rest.remove_prefix(2);
  }
  if (drive < 'A' || drive > 'Z') return {{}, error::kDeviceUnavailable};

  Text path;
  // Only a name that does not start at the root asks for the current directory. The directory's
  // text then passes the same checks as the typed part, but is not put in upper case here.
  if (rest.empty() || !is_separator(rest.front())) {
    auto directory = current_directory(drive);
    if (!directory) return {{}, error::kDeviceUnavailable};
    path = *directory + "\\";
  }
  path += rest;

  if (std::any_of(path.begin(), path.end(), is_forbidden)) return bad_name();
  auto components = normalise_components(path);
  if (!components) return bad_name();

  // A path with no components left gives just the root, such as "C:\", and is not an error.
  Text normalised{drive, ':', '\\'};
  for (std::size_t i = 0; i < components->size(); ++i) {
    if (i > 0) normalised += '\\';
    normalised += (*components)[i];
  }
  // The limit counts the drive and root, and applies after shaping, so an overlong typed name may
  // still fit.
  if (normalised.size() > kLongestName) return bad_name();
  return {normalised, 0};
}

DosPath split_normalised_name(std::string_view normalised) {
  DosPath path;
  if (normalised.size() >= 2 && normalised[1] == ':') {
    path.drive = normalised[0];
    normalised.remove_prefix(2);
  }
  // The separator after the drive yields an empty piece, which is dropped; "C:\" therefore has no
  // components.
  for (std::string_view piece : split_at_separators(normalised)) {
    if (!piece.empty()) path.components.emplace_back(piece);
  }
  return path;
}

// The colon is required and text may follow it: "lpt1:" and "SCRN:X" match, "LPT1" does not.
bool names_device(std::string_view name) {
  if (name.size() < 5 || name[4] != ':') return false;
  Text letters = upper_case(name.substr(0, 4));
  return std::find(kDeviceNames.begin(), kDeviceNames.end(), letters) != kDeviceNames.end();
}

// Drops what normalising may leave over: "ABCDEFGH.IJKL" becomes "ABCDEFGH.IJK", and "NOTES."
// becomes "NOTES".
Text directory_form(std::string_view component) {
  auto dot = component.find('.');
  Text base(component.substr(0, std::min(dot, kLongestBase)));
  if (dot == std::string_view::npos) return base;
  std::string_view extension = component.substr(dot + 1, kLongestTypedExtension);
  return extension.empty() ? base : base + "." + Text(extension);
}

// Different host names can share one form: "longfilename" and "LONGFILE.NAM" both give
// "LONGFILE.NAM". "longfilename.txt" has none, as its base is too long for a typed dot.
std::optional<Text> directory_form_of_host_name(std::string_view host_name) {
  if (host_name.empty() || host_name.front() == '.') return std::nullopt;
  Text upper = upper_case(host_name);
  auto unusable = [](char c) { return is_forbidden(c) || is_separator(c) || is_wildcard(c); };
  if (std::any_of(upper.begin(), upper.end(), unusable)) return std::nullopt;
  auto shaped = shape_component(upper);
  if (!shaped) return std::nullopt;
  return directory_form(*shaped);
}

}  // namespace vornel
