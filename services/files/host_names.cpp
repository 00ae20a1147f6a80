// Drive letters, the working directory as C:'s current directory, and the component by
// component search that finds a normalised DOS name on the host.
#include "services/files/host_names.h"

#include <algorithm>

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
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == separator) {
      pieces.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return pieces;
}

// True when the name lies in the working directory or below it: the search can then start at
// the working directory itself rather than find its way down from the root again.
bool starts_in(const WorkingDirectory& directory, const DosPath& name) {
  if (!directory.dos_components || directory.dos_components->empty()) return false;
  const auto& prefix = *directory.dos_components;
  if (prefix.size() > name.components.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (directory_form(name.components[i]) != prefix[i]) return false;
  }
  return true;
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
    char letter = entry[0];
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (!is_drive_letter(letter) || map.roots_[drive_index(letter)]) return std::nullopt;
    map.roots_[drive_index(letter)] = without_trailing_slashes(entry.substr(2));
  }
  return map;
}

const std::string* DriveMap::root(char drive) const {
  if (!is_drive_letter(drive) || !roots_[drive_index(drive)]) return nullptr;
  return &*roots_[drive_index(drive)];
}

WorkingDirectory read_working_directory(HostFileSystem& host) {
  HostDirectory answer = host.working_directory();
  if (answer.result != 0 || answer.path.empty() || answer.path.front() != '/') return {};
  WorkingDirectory directory{answer.path, std::vector<Text>{}};
  for (std::string_view piece : split(answer.path, '/')) {
    if (piece.empty()) continue;
    auto form = directory_form_of_host_name(piece);
    if (!form) {
      directory.dos_components.reset();
      break;
    }
    directory.dos_components->push_back(std::move(*form));
  }
  return directory;
}

std::optional<std::string> choose_entry(const std::vector<std::string>& names,
                                        std::string_view component) {
  Text wanted = directory_form(component);
  std::optional<std::string> best;
  for (const std::string& name : names) {
    if (name == component) return name;
    auto form = directory_form_of_host_name(name);
    if (form && *form == wanted && (!best || name < *best)) best = name;
  }
  return best;
}

const WorkingDirectory& HostNames::working_directory() {
  if (!working_directory_) working_directory_ = read_working_directory(host_);
  return *working_directory_;
}

std::optional<Text> HostNames::current_directory(char drive) {
  if (drive != kHostRootDrive) {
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
  return normalise_dos_name(name, kHostRootDrive,
                            [this](char drive) { return current_directory(drive); });
}

HostPath HostNames::locate(std::string_view normalised) {
  DosPath name = split_normalised_name(normalised);
  const std::string* root = drives_.root(name.drive);
  if (root == nullptr) return {{}, Refusal::kUnitMissing};
  std::string folder = *root;
  std::size_t first = 0;
  bool listed = true;
  if (name.drive == kHostRootDrive && starts_in(working_directory(), name)) {
    folder = working_directory().host_path;
    first = working_directory().dos_components->size();
  }
  for (std::size_t i = first; i < name.components.size(); ++i) {
    const Text& component = name.components[i];
    bool last = i + 1 == name.components.size();
    HostListing listing = host_.list_directory(folder);
    std::optional<std::string> entry;
    if (listing.result == 0) {
      entry = choose_entry(listing.names, component);
      if (!entry && !last) return {{}, Refusal::kPathMissing};
    } else {
      Refusal refusal = refusal_on_open(-listing.result);
      if (refusal == Refusal::kFileMissing) refusal = Refusal::kPathMissing;
      // A folder that may be searched but not read: the DOS name itself is tried.
      if (refusal != Refusal::kAccessDenied) return {{}, refusal};
      listed = false;
    }
    folder = host_join(folder, entry ? *entry : directory_form(component));
  }
  return {folder, std::nullopt, listed};
}

}  // namespace vornel
