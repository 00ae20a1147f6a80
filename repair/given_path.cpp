// The host path given on the command line and the entry that shows it.
#include "repair/given_path.h"

#include "services/charset/cp437.h"

namespace vornel {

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
