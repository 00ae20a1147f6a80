// Matching a typed name component against the names of a host folder.
#include "services/model/entry_choice.h"

#include <algorithm>

#include "services/charset/letter_case.h"

namespace vornel {

namespace {

enum class Match { kNone, kIgnoringCase, kComposed, kExact };

std::u32string folded(std::u32string characters) {
  std::transform(characters.begin(), characters.end(), characters.begin(), fold_case);
  return characters;
}

char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equal_ignoring_ascii_case(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return ascii_lower(x) == ascii_lower(y);
         });
}

// The typed component in the forms the entries are compared with.
struct Wanted {
  std::optional<std::string> host_bytes;  // nullopt when the host's set lacks a character
  std::u32string characters;
  std::u32string folded_characters;
};

Wanted wanted_forms(const Text& typed, const HostCharset& charset) {
  Wanted wanted{charset.to_host(typed), {}, {}};
  for (char byte : typed)
    wanted.characters.push_back(cp437_character(static_cast<unsigned char>(byte)));
  wanted.folded_characters = folded(wanted.characters);
  return wanted;
}

Match match_of(const std::string& name, const Wanted& wanted, const HostCharset& charset) {
  if (wanted.host_bytes && name == *wanted.host_bytes) return Match::kExact;
  if (auto characters = charset.characters_of(name)) {
    if (*characters == wanted.characters) return Match::kComposed;
    if (folded(*characters) == wanted.folded_characters) return Match::kIgnoringCase;
    return Match::kNone;
  }
  if (wanted.host_bytes && equal_ignoring_ascii_case(name, *wanted.host_bytes)) {
    return Match::kIgnoringCase;
  }
  return Match::kNone;
}

}  // namespace

EntryChoice choose_entry(const std::vector<std::string>& names, const Text& typed_component,
                         const HostCharset& charset) {
  const Wanted wanted = wanted_forms(typed_component, charset);
  Match best = Match::kNone;
  const std::string* chosen = nullptr;
  int equally_good = 0;
  for (const std::string& name : names) {
    Match match = match_of(name, wanted, charset);
    if (match == Match::kNone || match < best) continue;
    if (match > best) {
      best = match;
      chosen = &name;
      equally_good = 1;
    } else {
      ++equally_good;
    }
  }
  if (chosen == nullptr) return {};
  if (equally_good > 1) return {std::nullopt, true};
  return {*chosen, false};
}

}  // namespace vornel
