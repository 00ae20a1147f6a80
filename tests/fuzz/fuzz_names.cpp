// Fuzz target: DOS name normalisation, the search for a name on the host and the open of the
// file it names, over random names and random in-memory folder trees. The input is lines:
//   1: the typed name;  2: the host's working directory ("" when it cannot be told);
//   3: the drive mappings ("D=/srv/paf;A=/media");  4: the mode of the open ("I", "R", ...);
//   5 on: host entries, one a line, a trailing "/" for a folder, a leading "!" for a folder
//   that cannot be listed.
// Properties: a normalised name is upper case; each component that no host entry answers to is
// 8.3 (four after a dot that normalising put in), and a name with such a component is at most 129
// characters; normalising it again changes no directory form; a name
// found on the host lies inside its drive's folder, one host entry per component, each the
// component as typed or an entry equal to it ignoring case; the open raises only the
// errors an open can raise, makes files only inside the drive's folder and leaves nothing open
// once the files are closed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "services/charset/host_charset.h"
#include "services/charset/letter_case.h"
#include "services/files/host_names.h"
#include "services/files/record_files.h"
#include "services/model/dos_names.h"
#include "services/runtime/error_state.h"
#include "services/runtime/run_error.h"
#include "services/text_split.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/support/memory_host_file_system.h"

namespace vornel::fuzz {
namespace {

constexpr std::size_t kLongestName = 129;
constexpr std::size_t kMostEntries = 64;
constexpr std::string_view kForbidden = "\"+,:;<=>[]|\\/";

// A normalised name taken apart: its drive letter (or the root of its own, for a name that
// begins "\\") and its components after the root.
struct DosPath {
  char drive = 'C';
  Text own_root;  // the DOS form of the root of its own; empty for a drive's name
  std::vector<Text> components;
};
DosPath split_normalised_name(std::string_view normalised) {
  DosPath path;
  if (auto root = own_root_of(normalised)) {
    path.own_root = root->dos_form;
    normalised = root->rest;
  } else if (normalised.size() >= 2 && normalised[1] == ':') {
    path.drive = normalised[0];
    normalised.remove_prefix(2);
  }
  auto separator = [](char c) { return c == '\\' || c == '/'; };
  for (std::string_view piece : split_text(normalised, separator)) {
    if (!piece.empty()) path.components.emplace_back(piece);
  }
  return path;
}

std::vector<std::string> host_pieces(std::string_view path) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i == path.size() || path[i] == '/') {
      if (i > start) pieces.emplace_back(path.substr(start, i - start));
      start = i + 1;
    }
  }
  return pieces;
}

bool inside(const std::string& root, const std::string& path) {
  return root == "/" ? path.starts_with("/") : path == root || path.starts_with(root + "/");
}

// A host path as the kernel reads it: single slashes, none at the end, "." and ".." applied
// (a drive may be mapped to a folder named so).
std::string canonical(const std::string& path) {
  std::vector<std::string> kept;
  for (const std::string& piece : host_pieces(path)) {
    if (piece == "..") {
      if (!kept.empty()) kept.pop_back();
    } else if (piece != ".") {
      kept.push_back(piece);
    }
  }
  std::string joined;
  for (const std::string& piece : kept) joined += "/" + piece;
  return joined.empty() ? "/" : joined;
}

// Real hosts never list names with NUL, ".", ".." or empty pieces; such entries are left out.
bool real_host_could_hold(const std::string& path) {
  if (path.find('\0') != std::string::npos) return false;
  for (const std::string& piece : host_pieces(path)) {
    if (piece == "." || piece == "..") return false;
  }
  return !host_pieces(path).empty();
}

// Adds the entry; true when it is a folder that cannot be listed.
bool add_entry(MemoryHostFileSystem& host, std::string entry) {
  bool unlistable = !entry.empty() && entry.front() == '!';
  if (unlistable) entry.erase(0, 1);
  if (!real_host_could_hold(entry)) return false;
  std::string path = "/" + entry;
  if (unlistable || entry.back() == '/') {
    (void)host.add_folder(path, !unlistable);
  } else {
    (void)host.add_file(path, "x");
  }
  return unlistable;
}

void check_component(const Text& component, bool last, const std::string& name) {
  FUZZ_CHECK(!component.empty() && component.front() != '.', printable(name));
  std::size_t dot = component.find('.');
  std::size_t base = std::min(dot, component.size());
  FUZZ_CHECK(base <= 8, printable(name));
  if (dot != Text::npos) {
    std::size_t extension = component.size() - dot - 1;
    FUZZ_CHECK(component.find('.', dot + 1) == Text::npos, printable(name));
    FUZZ_CHECK(extension <= 3 || (extension == 4 && base == 8), printable(name));
  }
  for (char c : component) {
    FUZZ_CHECK(static_cast<unsigned char>(c) >= 32 && kForbidden.find(c) == std::string::npos,
               printable(name));
    FUZZ_CHECK(!(c >= 'a' && c <= 'z'), printable(name));
    FUZZ_CHECK(!last || (c != '*' && c != '?'), printable(name));
  }
  Text form = directory_form(component);
  FUZZ_CHECK(form.size() <= 12 && form.find('.') == form.rfind('.'), printable(name));
}

void check_normalised(const NormalisedName& normalised, const std::string& typed) {
  const Text& name = normalised.name;
  const bool names_nothing =
      std::any_of(normalised.components.begin(), normalised.components.end(),
                  [](const NameComponent& component) { return !component.host_entry; });
  FUZZ_CHECK(!names_nothing || name.size() <= kLongestName, printable(name));
  FUZZ_CHECK(
      name.size() >= 3 && name[0] >= 'A' && name[0] <= 'Z' && name[1] == ':' && name[2] == '\\',
      printable(typed) + " -> " + printable(name));
  DosPath path = split_normalised_name(name);
  Text joined{path.drive, ':', '\\'};
  for (std::size_t i = 0; i < path.components.size(); ++i) {
    if (i > 0) joined += '\\';
    joined += path.components[i];
    FUZZ_CHECK(path.components.size() == normalised.components.size(), printable(name));
    if (normalised.components[i].host_entry) {
      FUZZ_CHECK(path.components[i] == ascii_upper(path.components[i]), printable(name));
      continue;
    }
    check_component(path.components[i], i + 1 == path.components.size(), name);
  }
  FUZZ_CHECK(joined == name, printable(name));
}

// Normalising the normalised name may shorten an extension put in, never a directory form.
void check_stable(HostNames& names, const NormalisedName& first) {
  NormalisedName again = names.normalise(first.name);
  FUZZ_CHECK(again.error == 0, printable(first.name));
  DosPath before = split_normalised_name(first.name);
  DosPath after = split_normalised_name(again.name);
  FUZZ_CHECK(before.drive == after.drive && before.components.size() == after.components.size(),
             printable(first.name) + " -> " + printable(again.name));
  for (std::size_t i = 0; i < before.components.size(); ++i) {
    FUZZ_CHECK(directory_form(before.components[i]) == directory_form(after.components[i]),
               printable(first.name) + " -> " + printable(again.name));
  }
}

bool same_ignoring_case(const std::string& piece, const Text& typed) {
  auto fold = [](char c) { return fold_case(cp437_character(static_cast<unsigned char>(c))); };
  return piece.size() == typed.size() &&
         std::equal(piece.begin(), piece.end(), typed.begin(),
                    [&](char a, char b) { return fold(a) == fold(b); });
}

// Each host entry of the path is a part of the working directory as the host names it, the
// component as typed, or an entry equal to it ignoring letter case: never one that only shares
// its 8.3 form.
void check_located(MemoryHostFileSystem& host, const DriveMap& drives,
                   const NormalisedName& normalised, const HostPath& found) {
  if (found.refusal) return;
  DosPath name = split_normalised_name(normalised.name);
  const std::string* root = drives.root(name.drive);
  FUZZ_CHECK(root != nullptr, printable(normalised.name));
  const std::string& path = found.path;
  FUZZ_CHECK(inside(*root, path), printable(normalised.name) + " at " + printable(path));
  std::vector<std::string> pieces = host_pieces(std::string_view(path).substr(root->size()));
  FUZZ_CHECK(pieces.size() == normalised.components.size(),
             printable(normalised.name) + " at " + printable(path));
  const WorkingDirectory working = read_working_directory(host, host.name_charset());
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const std::string& piece = pieces[i];
    const NameComponent& component = normalised.components[i];
    const bool matches = component.current_directory_part
                             ? piece == working.host_components[*component.current_directory_part]
                             : same_ignoring_case(piece, component.typed);
    FUZZ_CHECK(matches, printable(normalised.name) + " at " + printable(path));
  }
}

// The errors that open file can raise.
bool open_may_raise(std::uint16_t number) {
  static constexpr std::uint16_t kOpenErrors[] = {54, 52, 64, 68, 55, 5, 76, 53, 70, 75, 67, 7, 57};
  return std::find(std::begin(kOpenErrors), std::end(kOpenErrors), number) != std::end(kOpenErrors);
}

void check_open(MemoryHostFileSystem& host, const DriveMap& drives, const std::string& mode,
                const std::string& typed, const NormalisedName& normalised) {
  const std::vector<std::string> before = host.file_paths();
  ErrorState errors;
  {
    RecordFiles files(host, errors);
    try {
      files.open_file(mode, 1, typed, -1);
      (void)files.file_length(1);
      files.close_files({});
    } catch (const RunError& raised) {
      FUZZ_CHECK(open_may_raise(raised.number), std::to_string(raised.number));
    }
    FUZZ_CHECK(!files.any_open(), printable(typed));
  }
  FUZZ_CHECK(host.open_descriptors() == 0, printable(typed));
  for (const std::string& path : host.file_paths()) {
    if (std::binary_search(before.begin(), before.end(), path)) continue;
    const std::string* root =
        normalised.error == 0 ? drives.root(split_normalised_name(normalised.name).drive) : nullptr;
    // A file is made below the drive's folder, never in its place.
    FUZZ_CHECK(root != nullptr && inside(canonical(*root), path) && path != canonical(*root),
               "made " + printable(path));
  }
}

}  // namespace
}  // namespace vornel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vornel;
  using namespace vornel::fuzz;
  FuzzInput input(data, size);
  const std::string typed = input.line();
  const std::string working_directory = input.line();
  const std::string mappings = input.line();
  const std::string mode = input.line();
  MemoryHostFileSystem host(mappings, working_directory);
  bool any_unlistable = false;
  for (std::size_t i = 0; i < kMostEntries && !input.empty(); ++i) {
    any_unlistable = add_entry(host, input.line()) || any_unlistable;
  }

  const DriveMap drives = DriveMap::parse(host.drive_mappings()).value_or(DriveMap{});
  (void)names_device(typed);
  HostNames names(host, drives);
  NormalisedName normalised = names.normalise(typed);
  check_open(host, drives, mode, typed, normalised);
  if (normalised.error != 0) {
    FUZZ_CHECK(
        normalised.error == error::kBadFileName || normalised.error == error::kDeviceUnavailable,
        printable(typed));
    return 0;
  }
  check_normalised(normalised, typed);
  // A part of the working directory that no DOS name stands for is known without a listing;
  // typed from the root it is found only where its folder can be listed.
  const bool unlisted_working_directory = std::any_of(
      normalised.components.begin(), normalised.components.end(),
      [](const NameComponent& component) {
        return component.current_directory_part && !directory_form_of_host_name(component.typed);
      });
  // A folder that cannot be listed is searched by the name as typed: there the name's DOS form,
  // in capitals, need not find again on a host that tells letter case apart what the typed
  // letters found, so the name is stable only on a host whose folders can all be listed.
  if (!unlisted_working_directory && !any_unlistable) check_stable(names, normalised);
  HostNames lookup(host, drives);
  check_located(host, drives, normalised, lookup.locate(normalised));
  return 0;
}
