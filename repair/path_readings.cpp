// The forgiving readings of a typed path, and the host path given on the command line with the
// entry that shows it.
#include "repair/path_readings.h"

#include <algorithm>

#include "repair/data_set_layout.h"
#include "services/charset/cp437.h"
#include "services/charset/letter_case.h"

namespace vornel {

namespace {

bool is_separator(char c) {
  return c == '\\' || c == '/';
}
bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

Text without_enclosing_quotes(const Text& text) {
  if (text.size() >= 2 && (text.front() == '\'' || text.front() == '"') &&
      text.back() == text.front()) {
    return text.substr(1, text.size() - 2);
  }
  return text;
}

Text without_blanks_around(const Text& text) {
  auto first = std::find_if_not(text.begin(), text.end(), is_blank);
  auto last = std::find_if_not(text.rbegin(), text.rend(), is_blank).base();
  return first < last ? Text(first, last) : Text{};
}

// "~", "~/x", "$HOME\x": the home folder and the rest. Only the whole word: "~ann" and
// "$HOMEPATH" stay as they are.
Text with_home_expanded(const Text& text, const HomeFolder& home) {
  if (home.path.empty()) return text;
  for (std::string_view start : {std::string_view("~"), home.variable}) {
    if (start.empty() || !text.starts_with(start)) continue;
    if (text.size() > start.size() && !is_separator(text[start.size()])) continue;
    return home.path + text.substr(start.size());
  }
  return text;
}

bool names_data_file(std::string_view name) {
  const Text upper = ascii_upper(name);
  return upper == paf::kNotesFileName || upper == paf::kIndividualsFileName;
}

// The folder of a path whose last name is one of the data set's files; the path itself else.
Text folder_of_data_file(const Text& text) {
  std::size_t start = text.find_last_of("\\/");
  std::size_t name_start = start == Text::npos ? 0 : start + 1;
  // "C:NOTES2.DAT" names the file in drive C:'s current folder.
  if (start == Text::npos && text.size() >= 2 && text[1] == ':') name_start = 2;
  if (!names_data_file(std::string_view(text).substr(name_start))) return text;
  if (start == Text::npos) return text.substr(0, name_start) + ".";
  // "/x/NOTES2.DAT" is "/x", but "/NOTES2.DAT" and "C:\NOTES2.DAT" are the root.
  const bool root = start == 0 || (start == 2 && text[1] == ':');
  return text.substr(0, root ? start + 1 : start);
}

}  // namespace

std::string_view home_folder_variable() {
#ifdef _WIN32
  return "%USERPROFILE%";
#else
  return "$HOME";
#endif
}

std::vector<Text> path_readings(const Text& entry, const HomeFolder& home) {
  std::vector<Text> readings{entry};
  auto add = [&readings](const Text& reading) {
    // An entry read down to nothing names no folder the user meant (the root, as typed).
    if (!reading.empty() &&
        std::find(readings.begin(), readings.end(), reading) == readings.end()) {
      readings.push_back(reading);
    }
  };
  Text reading = without_enclosing_quotes(entry);
  add(reading);
  reading = without_blanks_around(without_enclosing_quotes(without_blanks_around(reading)));
  add(reading);
  reading = with_home_expanded(reading, home);
  add(reading);
  reading = folder_of_data_file(reading);
  add(reading);
  return readings;
}

std::optional<Text> shown_form_of_host_path(std::string_view host_path, const HostCharset& names) {
  const std::optional<std::u32string> characters = names.characters_of(host_path);
  if (!characters) return std::nullopt;
  Text shown;
  for (char32_t character : *characters) {
    // Control codes are kept as they are, as a path typed with them would be.
    if (character < 32 || character == 127) {
      shown.push_back(static_cast<char>(character));
      continue;
    }
    const std::optional<std::uint8_t> byte = unicode_to_cp437(character);
    shown.push_back(byte ? static_cast<char>(*byte) : kUnshownCharacter);
  }
  return shown;
}

std::optional<GivenPath> given_path_of(std::string_view host_path, const HostCharset& names) {
  if (auto typed = names.to_cp437(host_path)) return GivenPath{*typed, std::nullopt, names};
  std::optional<Text> shown = shown_form_of_host_path(host_path, names);
  if (!shown) return std::nullopt;
  return GivenPath{*shown, std::string(host_path), names};
}

std::optional<std::string> host_path_for_entry(const std::optional<GivenPath>& given,
                                               const Text& entry) {
  if (!given || !given->host || entry != given->entry) return std::nullopt;
  return given->host;
}

}  // namespace vornel
