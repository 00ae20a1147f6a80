// DOS file name normalisation and the directory form of single names.
#include "services/model/dos_names.h"

#include <algorithm>
#include <array>

#include "services/charset/letter_case.h"
#include "services/runtime/run_error.h"
#include "services/text_split.h"

namespace vornel {

namespace {

constexpr std::string_view kForbiddenCharacters = "\"+,:;<=>[]|";
constexpr std::size_t kLongestName = 129;
constexpr std::size_t kLongestBase = 8;
constexpr std::size_t kLongestTypedExtension = 3;
// After a dot that normalising put in, one character more survives than after a typed dot.
constexpr std::size_t kLongestInsertedExtension = 4;

constexpr std::array<std::string_view, 9> kDeviceNames = {"KYBD", "SCRN", "CONS", "COM1", "COM2",
                                                          "LPT1", "LPT2", "LPT3", "PIPE"};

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

std::vector<std::string_view> split_at_separators(std::string_view path) {
  return split_text(path, is_separator);
}

// The 8.3 rule for one component that does not start with a dot: at most one dot; a base of
// more than eight characters gets a dot before its ninth, and then may not have a typed dot.
std::optional<Text> shape_component(std::string_view piece) {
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
  return {{}, error::kBadFileName, {}};
}

// A piece of the path before "." and ".." are applied: its text, and its place in the current
// directory when it comes from there.
struct Piece {
  std::string_view text;
  std::optional<std::size_t> current_directory_part;
};

bool holds_forbidden(std::string_view text) {
  return std::any_of(text.begin(), text.end(), is_forbidden);
}

// The DOS form of a component that names nothing on the host: no forbidden character, no
// leading dot ("...", ".X"), the 8.3 rule. nullopt when DOS refuses it.
std::optional<Text> dos_component(std::string_view typed) {
  if (holds_forbidden(typed) || typed.front() == '.') return std::nullopt;
  return shape_component(ascii_upper(typed));
}

// The form in the name of a component a host entry answers to: its 8.3 form when DOS would
// take it, else its own name in upper case.
Text entry_component(std::string_view typed) {
  return dos_component(typed).value_or(ascii_upper(typed));
}

// Answers for a name read without a host: no entry answers to anything.
class NoEntries : public EntryOracle {
 public:
  void start(char) override {}
  bool enter(const NameComponent&) override { return false; }
  void leave() override {}
};

// The components that remain after "." and ".." are applied, each in its form in the name and
// as typed. The one that remains last names the file and, when it names nothing, may hold no
// wildcard as typed: "NOTES*.DAT\." is refused too.
std::optional<std::vector<std::pair<Text, NameComponent>>> normalise_components(
    const std::vector<Piece>& pieces, EntryOracle& host) {
  std::vector<std::pair<Text, NameComponent>> components;
  std::size_t last_step = 0;  // one past the last piece that goes anywhere
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (!pieces[i].text.empty() && pieces[i].text != ".") last_step = i + 1;
  }
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Piece& piece = pieces[i];
    if (piece.text.empty() || piece.text == ".") continue;
    if (piece.text == "..") {
      if (components.empty()) return std::nullopt;  // above the root
      components.pop_back();
      host.leave();
      continue;
    }
    NameComponent component{Text(piece.text), piece.current_directory_part, false,
                            i + 1 < last_step};
    component.host_entry = host.enter(component);
    std::optional<Text> form =
        component.host_entry ? entry_component(piece.text) : dos_component(piece.text);
    if (!form) return std::nullopt;
    components.emplace_back(std::move(*form), std::move(component));
  }
  if (!components.empty() && !components.back().second.host_entry) {
    const Text& last = components.back().second.typed;
    if (std::any_of(last.begin(), last.end(), is_wildcard)) return std::nullopt;
  }
  return components;
}

}  // namespace

NormalisedName normalise_dos_name(std::string_view name, char current_drive,
                                  const CurrentDirectoryOf& current_directory, EntryOracle* host) {
  char drive = current_drive;
  std::string_view rest = name;
  if (name.size() >= 2 && name[1] == ':') {
    drive = ascii_upper(name[0]);
    rest.remove_prefix(2);
  }
  if (drive < 'A' || drive > 'Z') return {{}, error::kDeviceUnavailable, {}};

  std::vector<Piece> pieces;
  std::optional<Text> directory;
  if (rest.empty() || !is_separator(rest.front())) {
    directory = current_directory(drive);
    if (!directory) return {{}, error::kDeviceUnavailable, {}};
    std::size_t part = 0;
    for (std::string_view piece : split_at_separators(*directory)) {
      if (!piece.empty()) pieces.push_back({piece, part++});
    }
  }
  for (std::string_view piece : split_at_separators(rest)) pieces.push_back({piece, std::nullopt});

  NoEntries no_entries;
  EntryOracle& oracle = host != nullptr ? *host : no_entries;
  oracle.start(drive);
  auto components = normalise_components(pieces, oracle);
  if (!components) return bad_name();

  NormalisedName normalised{Text{drive, ':', '\\'}, 0, {}};
  normalised.drive = drive;
  bool names_nothing = false;
  for (std::size_t i = 0; i < components->size(); ++i) {
    auto& [form, component] = (*components)[i];
    if (i > 0) normalised.name += '\\';
    normalised.name += form;
    names_nothing = names_nothing || !component.host_entry;
    component.form = std::move(form);
    normalised.components.push_back(std::move(component));
  }
  // DOS could not hold a longer name; a path through entries that are there is the host's.
  if (names_nothing && normalised.name.size() > kLongestName) return bad_name();
  return normalised;
}

bool starts_at_own_root(std::string_view name) {
  return name.size() >= 2 && is_separator(name[0]) && is_separator(name[1]);
}

std::optional<OwnRoot> own_root_of(std::string_view name) {
  if (!starts_at_own_root(name)) return std::nullopt;
  // The pieces of the root, and where the rest of the name begins.
  std::vector<std::string_view> pieces;
  std::size_t at = 2;
  auto take_piece = [&]() {
    std::size_t end = at;
    while (end < name.size() && !is_separator(name[end])) ++end;
    pieces.push_back(name.substr(at, end - at));
    at = end < name.size() ? end + 1 : end;
    return !pieces.back().empty();
  };
  std::size_t wanted = 2;  // server and share
  if (!take_piece()) return std::nullopt;
  if (pieces[0] == ".") return std::nullopt;  // the system's devices
  if (pieces[0] == "?") {
    if (!take_piece()) return std::nullopt;
    const Text kind = ascii_upper(pieces[1]);
    if (kind == "UNC") {
      wanted = 4;
    } else if (pieces[1].size() != 2 || pieces[1][1] != ':' || ascii_upper(pieces[1][0]) < 'A' ||
               ascii_upper(pieces[1][0]) > 'Z') {
      return std::nullopt;  // only a drive or a share
    }
  }
  while (pieces.size() < wanted) {
    if (!take_piece()) return std::nullopt;
  }
  OwnRoot root;
  for (std::string_view piece : pieces) {
    root.host_folder += "/" + std::string(piece);
    root.dos_form += "\\" + ascii_upper(piece);
  }
  root.host_folder.insert(0, "/");
  root.dos_form.insert(0, "\\");
  // The rest starts at the separator after the root, so that it reads from the root.
  const std::size_t root_end =
      at > 0 && at <= name.size() && is_separator(name[at - 1]) ? at - 1 : at;
  root.rest = name.substr(root_end);
  return root;
}

bool names_device(std::string_view name) {
  if (name.size() < 5 || name[4] != ':') return false;
  Text letters = ascii_upper(name.substr(0, 4));
  return std::find(kDeviceNames.begin(), kDeviceNames.end(), letters) != kDeviceNames.end();
}

Text directory_form(std::string_view component) {
  auto dot = component.find('.');
  Text base(component.substr(0, std::min(dot, kLongestBase)));
  if (dot == std::string_view::npos) return base;
  std::string_view extension = component.substr(dot + 1, kLongestTypedExtension);
  return extension.empty() ? base : base + "." + Text(extension);
}

std::optional<Text> directory_form_of_host_name(std::string_view host_name) {
  if (host_name.empty() || host_name.front() == '.') return std::nullopt;
  Text upper = ascii_upper(host_name);
  auto unusable = [](char c) { return is_forbidden(c) || is_separator(c) || is_wildcard(c); };
  if (std::any_of(upper.begin(), upper.end(), unusable)) return std::nullopt;
  auto shaped = shape_component(upper);
  if (!shaped) return std::nullopt;
  return directory_form(*shaped);
}

}  // namespace vornel
