// Drive letters, the working directory as the current drive's current directory, and the
// component by component search that finds a typed name on the host.
#include "services/files/host_names.h"

#include <algorithm>
#include <cerrno>

#include "services/charset/letter_case.h"
#include "services/model/entry_choice.h"
#include "services/runtime/run_error.h"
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

// True when both names are the same components, so that the search of one serves the other.
bool same_components(const NormalisedName& a, const NormalisedName& b) {
  auto same = [](const NameComponent& x, const NameComponent& y) {
    return x.typed == y.typed && x.current_directory_part == y.current_directory_part;
  };
  return a.name == b.name && std::equal(a.components.begin(), a.components.end(),
                                        b.components.begin(), b.components.end(), same);
}

char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether a component may be looked for by its own spelling rather than in a listing: printable
// ASCII holding a letter, so that a file system that ignores letter case shows itself when the
// name in the other case is found too. Names whose spelling such a file system or another
// might bend are left to the listing: a short alias (a tilde) and a trailing dot or blank,
// which some drop.
bool can_probe_as_spelled(const Text& typed) {
  if (typed.empty() || typed.back() == '.' || typed.back() == ' ') return false;
  bool has_letter = false;
  for (char c : typed) {
    if (c < ' ' || c > '~' || c == '~') return false;
    has_letter = has_letter || ascii_upper(c) != ascii_lower(c);
  }
  return has_letter;
}

Text with_letter_case_swapped(const Text& text) {
  Text swapped = text;
  for (char& c : swapped) c = c == ascii_upper(c) ? ascii_lower(c) : ascii_upper(c);
  return swapped;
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
  map.host_letters_ = true;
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
    if (shown.find('\\') != Text::npos) {
      directory.dos_components.reset();
      continue;
    }
    directory.dos_components->push_back(directory_form_of_host_name(shown).value_or(shown));
  }
  return directory;
}

// The search of a name's components on the host, step by step as the name is read; ".." goes
// back to where the search stood before the component it leaves.
class HostNames::Search : public EntryOracle {
 public:
  // own_root: the host folder a name of a share or a "\\?\" path starts from, instead of
  // the drive's.
  explicit Search(HostNames& names, std::string own_root = {})
      : names_(names), own_root_(std::move(own_root)) {}

  void start(char drive) override {
    steps_.clear();
    Step root;
    if (!own_root_.empty()) {
      root.folder = own_root_;
    } else if (const std::string* folder = names_.drives_.root(drive)) {
      root.folder = *folder;
    } else {
      root.refusal = root.refusal_as_file = Refusal::kUnitMissing;
    }
    steps_.push_back(std::move(root));
  }
  bool enter(const NameComponent& component) override {
    steps_.push_back(names_.next_step(steps_.back(), component));
    return steps_.back().answered;
  }
  void leave() override {
    if (steps_.size() > 1) steps_.pop_back();
  }
  [[nodiscard]] std::vector<Step>& steps() { return steps_; }

 private:
  HostNames& names_;
  std::string own_root_;
  std::vector<Step> steps_;
};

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
  searched_.reset();
  std::optional<OwnRoot> own_root;
  if (drives_.host_has_letters() && starts_at_own_root(name)) {
    own_root = own_root_of(name);
    if (!own_root) return {{}, error::kBadFileName, {}};
  }
  // A name from a root of its own is read as the same names from a drive's root.
  const Text from_root =
      own_root ? "C:" + (own_root->rest.empty() ? Text("\\") : Text(own_root->rest)) : Text(name);
  Search search(*this, own_root ? own_root->host_folder : std::string());
  NormalisedName normalised = normalise_dos_name(
      from_root, drives_.current_drive(), [this](char drive) { return current_directory(drive); },
      &search);
  if (own_root && normalised.error == 0) {
    normalised.name = own_root->dos_form + normalised.name.substr(2);
    normalised.own_root = own_root->host_folder;
  }
  if (normalised.error == 0) {
    searched_ = std::move(search.steps());
    searched_name_ = normalised;
  }
  return normalised;
}

HostNames::Step HostNames::next_step(const Step& from, const NameComponent& component) {
  Step step;
  step.listed = from.listed;
  if (from.refusal) {
    // Nothing lies below a folder that is not there.
    step.refusal = step.refusal_as_file = from.refusal;
    return step;
  }
  if (component.current_directory_part) {
    // Parts of the working directory are known by their host names already.
    step.folder = host_join(from.folder,
                            working_directory().host_components[*component.current_directory_part]);
    step.answered = true;
    return step;
  }
  if (is_folder_spelled_as_typed(from.folder, component)) {
    // The entry a listing would choose first, found without reading the whole folder.
    step.folder = host_join(from.folder, component.typed);
    step.answered = true;
    return step;
  }
  const HostListing& listing = listing_of(from.folder);
  if (listing.result == 0) {
    EntryChoice choice = choice_in(from.folder, listing, component.typed);
    if (choice.entry) {
      step.folder = host_join(from.folder, *choice.entry);
      step.answered = true;
      return step;
    }
    if (choice.ambiguous) {
      // A folder so named is missing; a file so named is not found, and none is made.
      step.answered = true;
      step.refusal = Refusal::kPathMissing;
      step.refusal_as_file = Refusal::kFileMissing;
      return step;
    }
  } else {
    Refusal refusal = refusal_on_open(-listing.result);
    if (refusal == Refusal::kFileMissing) refusal = Refusal::kPathMissing;
    // A folder that may be searched but not read: the name as typed is tried.
    if (refusal != Refusal::kAccessDenied) {
      step.refusal = step.refusal_as_file = refusal;
      return step;
    }
    step.listed = false;
  }
  // Not listed, or no entry matches: the name as typed, which a file system that resolves names
  // itself (ignoring case, or a short alias such as GENEAL~1) may still find. It names nothing
  // that a listing showed, so the DOS rules judge it.
  step.matched = false;
  auto host_name = charset_.to_host(component.typed);
  if (!host_name) {
    step.refusal = Refusal::kPathMissing;
    step.refusal_as_file = Refusal::kFileMissing;
    return step;
  }
  step.folder = host_join(from.folder, *host_name);
  return step;
}

bool HostNames::is_folder_spelled_as_typed(const std::string& folder,
                                           const NameComponent& component) {
  if (!component.leads_further || drives_.host_has_letters()) return false;
  if (kept_ && kept_->contains(folder)) return false;  // its listing answers at no cost
  const Text& typed = component.typed;
  if (!can_probe_as_spelled(typed) || charset_.to_host(typed) != typed) return false;
  const std::string path = host_join(folder, typed);
  if (kept_ && spelled_folders_.contains(path)) return true;
  const int found = host_.open_folder(path);
  if (found < 0) return false;
  (void)host_.close(found);
  // The same name in the other letter case is missing only where the file system tells case
  // apart: there a folder found by the name is the entry spelled so.
  const int other_case = host_.open_folder(host_join(folder, with_letter_case_swapped(typed)));
  if (other_case >= 0) {
    (void)host_.close(other_case);
    return false;
  }
  if (other_case != -ENOENT) return false;
  if (kept_) spelled_folders_.insert(path);
  return true;
}

HostPath HostNames::path_of(const std::vector<Step>& steps, const NormalisedName& name) {
  const Step& last = steps.back();
  if (last.refusal) {
    return {{}, {}, name.components.empty() ? *last.refusal : *last.refusal_as_file, false};
  }
  if (name.components.empty()) return {last.folder, {}, std::nullopt, false};
  // A file that is missing is made under its DOS name, unless an entry was found: then it is
  // that entry, and nothing is made beside it.
  std::string create_path;
  if (last.matched) {
    create_path = last.folder;
  } else {
    auto dos_name = charset_.to_host(directory_form(name.components.back().form));
    if (dos_name) create_path = host_join(steps[steps.size() - 2].folder, *dos_name);
  }
  return {last.folder, create_path, std::nullopt, last.listed && !create_path.empty()};
}

HostPath HostNames::locate(const NormalisedName& name) {
  if (searched_ && same_components(searched_name_, name)) return path_of(*searched_, name);
  Search search(*this, name.own_root);
  search.start(name.drive);
  for (const NameComponent& component : name.components) (void)search.enter(component);
  return path_of(search.steps(), name);
}

HostPath HostNames::locate_folder(const NormalisedName& name) {
  NormalisedName folder = name;
  if (!folder.components.empty()) folder.components.pop_back();
  folder.name = name.name.substr(0, name.name.rfind('\\'));
  if (searched_ && same_components(searched_name_, name) && searched_->size() >= 2) {
    const std::vector<Step> steps(searched_->begin(), searched_->end() - 1);
    return path_of(steps, folder);
  }
  return locate(folder);
}

const HostListing& HostNames::listing_of(const std::string& path, int folder) {
  if (kept_) {
    if (auto kept = kept_->find(path); kept != kept_->end()) return kept->second.listing;
  }
  last_listing_ = folder >= 0 ? host_.list_folder(folder) : host_.list_directory(path);
  if (!kept_ || last_listing_.result != 0) return last_listing_;
  return kept_->insert_or_assign(path, KeptFolder{std::move(last_listing_), {}})
      .first->second.listing;
}

EntryChoice HostNames::choice_in(const std::string& path, const HostListing& listing,
                                 const Text& typed) {
  if (kept_) {
    auto kept = kept_->find(path);
    if (kept != kept_->end() && &kept->second.listing == &listing) {
      auto& choices = kept->second.choices;
      if (auto chosen = choices.find(typed); chosen != choices.end()) return chosen->second;
      return choices.emplace(typed, choose_entry(listing.names, typed, charset_)).first->second;
    }
  }
  return choose_entry(listing.names, typed, charset_);
}

HostPath HostNames::locate_in_folder(int folder, const std::string& folder_path,
                                     const NormalisedName& name) {
  if (name.components.empty()) return {{}, {}, Refusal::kFileMissing, false};
  const NameComponent& component = name.components.back();
  const HostListing& listing = listing_of(folder_path, folder);
  bool listed = true;
  if (listing.result == 0) {
    EntryChoice choice = choice_in(folder_path, listing, component.typed);
    if (choice.entry) return {*choice.entry, *choice.entry, std::nullopt, true};
    // A file so named is not found, and none is made.
    if (choice.ambiguous) return {{}, {}, Refusal::kFileMissing, false};
  } else {
    Refusal refusal = refusal_on_open(-listing.result);
    if (refusal == Refusal::kFileMissing) refusal = Refusal::kPathMissing;
    if (refusal != Refusal::kAccessDenied) return {{}, {}, refusal, false};
    listed = false;  // searched but not read: the name as typed is tried
  }
  auto host_name = charset_.to_host(component.typed);
  if (!host_name) return {{}, {}, Refusal::kFileMissing, false};
  // A file that is missing is made under its DOS name.
  std::string create_entry = charset_.to_host(directory_form(component.form)).value_or("");
  return {*host_name, create_entry, std::nullopt, listed && !create_entry.empty()};
}

}  // namespace vornel
