// Which entry of a host folder a typed name component names. Only the entry the user named is
// taken: the one spelled exactly as typed, else the one entry that equals it ignoring letter
// case. An entry is never taken for sharing a DOS 8.3 form with the typed name, so backup copies
// such as NOTES2.DATOLD or notes2.dat~ are never NOTES2.DAT. Pure: no host calls.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "services/charset/host_charset.h"
#include "services/text.h"

namespace vornel {

struct EntryChoice {
  std::optional<std::string> entry;  // the host name of the entry chosen
  bool ambiguous = false;            // several entries match equally well: none is chosen
};

// Compares in this order, taking the first rule that some entry meets:
//   1. the host's bytes of the typed component;
//   2. the same characters, with letters written in decomposed form composed;
//   3. the same characters ignoring letter case (entries whose bytes are not valid in the
//      host's set: the same bytes ignoring the case of a to z).
// Two or more entries under rule 2 or 3 make the name ambiguous.
[[nodiscard]] EntryChoice choose_entry(const std::vector<std::string>& names,
                                       const Text& typed_component, const HostCharset& charset);

}  // namespace vornel
