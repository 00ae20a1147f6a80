// Matching a typed name component against the names of a host folder.
#include "services/model/entry_choice.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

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

// Eight bytes at a time where there are eight, since each entry of a folder is tested: the high
// bit of a byte of `below` is set where that byte is under 0x20, of `above` where it is over
// 0x7E (both exact for every byte value).
bool is_printable_ascii(std::string_view bytes) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  std::size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + at, sizeof word);
    const std::uint64_t below = (word - kOnes * 0x20) & ~word & kHighBits;
    const std::uint64_t above = ((word + kOnes * (127 - 0x7E)) | word) & kHighBits;
    if ((below | above) != 0) return false;
  }
  for (; at < bytes.size(); ++at) {
    if (bytes[at] < ' ' || bytes[at] > '~') return false;
  }
  return true;
}

// Whether the host's set reads each printable ASCII byte as that same character and the typed
// component's host bytes are its own bytes. Then an entry of printable ASCII has its bytes as
// its characters, composes to nothing else and folds only a to z, so the rules give the same
// answer when it is compared as bytes, without converting it (a download folder holds
// thousands of such names).
bool ascii_compares_as_bytes(const Text& typed, const Wanted& wanted, const HostCharset& charset) {
  if (!is_printable_ascii(typed) || wanted.host_bytes != typed) return false;
  std::string bytes;
  std::u32string characters;
  for (char c = ' '; c <= '~'; ++c) {
    bytes.push_back(c);
    characters.push_back(static_cast<char32_t>(c));
  }
  return charset.characters_of(bytes) == characters;
}

Match match_of(const std::string& name, const Wanted& wanted, const HostCharset& charset,
               bool ascii_as_bytes) {
  if (wanted.host_bytes && name == *wanted.host_bytes) return Match::kExact;
  if (ascii_as_bytes && is_printable_ascii(name)) {
    return equal_ignoring_ascii_case(name, *wanted.host_bytes) ? Match::kIgnoringCase
                                                               : Match::kNone;
  }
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
  const bool ascii_as_bytes = ascii_compares_as_bytes(typed_component, wanted, charset);
  Match best = Match::kNone;
  const std::string* chosen = nullptr;
  int equally_good = 0;
  for (const std::string& name : names) {
    Match match = match_of(name, wanted, charset, ascii_as_bytes);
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
