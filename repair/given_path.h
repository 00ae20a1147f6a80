// A path given on the command line (PATH of "vornel10 PATH" and of "--check PATH"): the host's
// own path, and the entry that shows it at the path prompt. A character that code page 437
// lacks (a folder named Søren or 家谱, dropped on the program) cannot stand in the entry: it
// is shown as "?", and the host's path is kept beside the entry to be used when the entry is
// taken unchanged. Pure.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "services/charset/host_charset.h"
#include "services/text.h"

namespace vornel {

struct GivenPath {
  Text entry;  // in code page 437, as the entry shows it
  // The host's own path, when the entry cannot spell it; nullopt when the entry is the path.
  std::optional<std::string> host;
  // The character set of the host's names, which the host path is in.
  HostCharset names = HostCharset::code_page_bytes();
};

// The shown form of a character that code page 437 lacks.
inline constexpr char kUnshownCharacter = '?';

// A host path in code page 437 as the screen can show it: each character code page 437 lacks
// as kUnshownCharacter. nullopt when its bytes are not valid in the names' set.
[[nodiscard]] std::optional<Text> shown_form_of_host_path(std::string_view host_path,
                                                          const HostCharset& names);

// The given path in the host's names' character set; nullopt when its bytes are not valid
// there (no character can be shown for them).
[[nodiscard]] std::optional<GivenPath> given_path_of(std::string_view host_path,
                                                     const HostCharset& names);

// The host path to use for an entry: the given host path when the entry is the one that shows
// it, unchanged; nullopt when the entry is to be taken as typed.
[[nodiscard]] std::optional<std::string> host_path_for_entry(const std::optional<GivenPath>& given,
                                                             const Text& entry);

}  // namespace vornel
