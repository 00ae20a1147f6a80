// Drive letters, the working directory as the current drive's current directory, and the
// component by component search that finds a typed name on the host.
#include "services/files/host_names.h"

#include <algorithm>

#include "services/charset/letter_case.h"
#include "services/model/entry_choice.h"
#include "services/text_split.h"

namespace vornel {

namespace {

std::size_t drive_index(char drive) {
  return static_cast<std::size_t>(drive - 'A');
}
bool is_drive_letter(char c) {
  return c >= 'A' && c <= 'Z';
}

std::string without_trailing_slashes(std::string_view folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
  return std::string(folder);
}

std::string host_join(const std::string& folder, std::string_view name) {
  return folder.back() == '/' ? folder + std::string(name) : folder + "/" + std::string(name);
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  return split_text(text, [separator](char c) { return c == separator; });
}

}  // namespace

DriveMap::DriveMap() {
  roots_[drive_index(kHostRootDrive)] = "/";
}

std::optional<DriveMap> DriveMap::parse(std::string_view mappings) {
  DriveMap map;
  for (std::string_view entry : split(mappings, ';')) {
    if (entry.empty()) continue;
    if (entry.size() < 3 || entry[1] != '=' || entry[2] != '/') return std::nullopt;
    const char letter = ascii_upper(entry[0]);
    if (!is_drive_letter(letter) || map.roots_[drive_index(letter)]) return std::nullopt;
    map.roots_[drive_index(letter)] = without_trailing_slashes(entry.substr(2));
  }
  return map;
}

DriveMap DriveMap::of_drives(const HostDrives& drives) {
  DriveMap map;
  map.roots_[drive_index(kHostRootDrive)].reset();
  for (const auto& [letter, root] : drives.roots) {
    const char upper = ascii_upper(letter);
    if (is_drive_letter(upper) && !root.empty()) map.roots_[drive_index(upper)] = root;
  }
  map.current_ = ascii_upper(drives.current);
  return map;
}

DriveMap DriveMap::of_host(HostFileSystem& host) {
  if (auto drives = host.own_drives()) return of_drives(*drives);
  return parse(host.drive_mappings()).value_or(DriveMap{});
}

const std::string* DriveMap::root(char drive) const {
  if (!is_drive_letter(drive) || !roots_[drive_index(drive)]) return nullptr;
  return &*roots_[drive_index(drive)];
}

WorkingDirectory read_working_directory(HostFileSystem& host, const HostCharset& charset,
                                        std::string_view root) {
  HostDirectory answer = host.working_directory();
  if (answer.result != 0 || root.empty() || !answer.path.starts_with(root)) return {};
  // "C:/" holds "C:/PAF", and "C:" holds it too, but not "C:PAF".
  const std::string_view below = std::string_view(answer.path).substr(root.size());
  if (root.back() != '/' && !below.empty() && below.front() != '/') return {};
  WorkingDirectory directory{answer.path, {}, std::vector<Text>{}};
  for (std::string_view piece : split(below, '/')) {
    if (piece.empty()) continue;
    directory.host_components.emplace_back(piece);
    if (!directory.dos_components) continue;
    // A name the program's character set cannot show keeps its bytes, as before it had one.
    Text shown = charset.to_cp437(piece).value_or(Text(piece));
    auto form = directory_form_of_host_name(shown);
    if (form) {
      directory.dos_components->push_back(std::move(*form));
    } else {
      directory.dos_components.reset();
    }
  }
  return directory;
}

const WorkingDirectory& HostNames::working_directory() {
  if (!working_directory_) {
    const std::string* root = drives_.root(drives_.current_drive());
    working_directory_ =
        root != nullptr ? read_working_directory(host_, charset_, *root) : WorkingDirectory{};
  }
  return *working_directory_;
}

std::optional<Text> HostNames::current_directory(char drive) {
  if (drive != drives_.current_drive()) {
    if (drives_.root(drive) == nullptr) return std::nullopt;
    return Text("\\");
  }
  const auto& components = working_directory().dos_components;
  if (!components) return std::nullopt;
  Text path;
  for (const Text& component : *components) path += "\\" + component;
  return path.empty() ? Text("\\") : path;
}

NormalisedName HostNames::normalise(std::string_view name) {
  return normalise_dos_name(name, drives_.current_drive(),
                            [this](char drive) { return current_directory(drive); });
}

HostNames::Found HostNames::find_entry(const HostListing& listing, const Text& typed, bool last) {
  Found found;
  if (listing.result == 0) {
    EntryChoice choice = choose_entry(listing.names, typed, charset_);
    found.entry = choice.entry;
    if (choice.entry) return found;
    if (choice.ambiguous) {
      // A folder so named is missing; a file so named is not found, and none is made.
      found.ended = HostPath{{}, {}, last ? Refusal::kFileMissing : Refusal::kPathMissing, false};
      return found;
    }
  } else {
    Refusal refusal = refusal_on_open(-listing.result);
    if (refusal == Refusal::kFileMissing) refusal = Refusal::kPathMissing;
    // A folder that may be searched but not read: the name as typed is tried.
    if (refusal != Refusal::kAccessDenied) {
      found.ended = HostPath{{}, {}, refusal, false};
      return found;
    }
    found.listed = false;
  }
  // Not listed, or no entry matches: the name as typed, which a file system that resolves names
  // itself (ignoring case, or a short alias such as GENEAL~1) may still find.
  found.matched = false;
  found.entry = charset_.to_host(typed);
  found.ended = HostPath{{}, {}, last ? Refusal::kFileMissing : Refusal::kPathMissing, false};
  return found;
}

HostPath HostNames::locate(const NormalisedName& name) {
  DosPath dos = split_normalised_name(name.name);
  const std::string* root = drives_.root(dos.drive);
  if (root == nullptr) return {{}, {}, Refusal::kUnitMissing, false};
  std::string folder = *root;
  std::string create_path;
  bool listed = true;
  for (std::size_t i = 0; i < name.components.size(); ++i) {
    const NameComponent& component = name.components[i];
    if (component.current_directory_part) {
      // Parts of the working directory are known by their host names already.
      const auto& parts = working_directory().host_components;
      folder = host_join(folder, parts[*component.current_directory_part]);
      continue;
    }
    const bool last = i + 1 == name.components.size();
    Found found = find_entry(host_.list_directory(folder), component.typed, last);
    if (!found.entry) return found.ended;
    listed = listed && found.listed;
    const std::string path = host_join(folder, *found.entry);
    if (last) {
      // A file that is missing is made under its DOS name, unless an entry was found: then it is
      // that entry, and nothing is made beside it.
      auto dos_name = charset_.to_host(directory_form(dos.components[i]));
      create_path = found.matched ? path : dos_name ? host_join(folder, *dos_name) : std::string();
    }
    folder = path;
  }
  return {folder, create_path, std::nullopt, listed && !create_path.empty()};
}

HostPath HostNames::locate_in_folder(int folder, const NormalisedName& name) {
  DosPath dos = split_normalised_name(name.name);
  if (name.components.empty() || dos.components.empty())
    return {{}, {}, Refusal::kFileMissing, false};
  const NameComponent& component = name.components.back();
  Found found = find_entry(host_.list_folder(folder), component.typed, true);
  if (!found.entry) return found.ended;
  auto dos_name = charset_.to_host(directory_form(dos.components.back()));
  std::string create_entry = found.matched ? *found.entry : dos_name.value_or(std::string());
  return {*found.entry, create_entry, std::nullopt, found.listed && !create_entry.empty()};
}

}  // namespace vornel
