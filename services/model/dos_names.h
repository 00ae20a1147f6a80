// DOS file names: the normalisation every disk file name goes through before the host sees it,
// the device names, and the directory form of single names that host entries are matched by.
// A component that a host entry answers to is taken as it is; the DOS rules judge only the
// components that name nothing. Pure functions: what the host holds is asked of an EntryOracle.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/text.h"

namespace vornel {

// One component of a name after "." and ".." are applied: as the user typed it (letter case and
// length kept), or a part of the drive's current directory, which a relative name starts from.
struct NameComponent {
  Text typed;                                         // the DOS form for a current directory part
  std::optional<std::size_t> current_directory_part;  // its place in the current directory
  bool host_entry = false;  // a host entry answers to it: taken as it is, whatever DOS makes of it
  bool leads_further = false;  // more of the name follows it: it must be a folder
  Text form = {};              // its form in the normalised name: "NOTES2.DAT", "GENEALOG.ICA"
};

// What the host holds, asked while a name is read from its root, one component after the other.
class EntryOracle {
 public:
  virtual ~EntryOracle() = default;
  // The name starts at the root of this drive.
  virtual void start(char drive) = 0;
  // Goes into the component; true when a host entry answers to it.
  virtual bool enter(const NameComponent& component) = 0;
  // Goes back out of the component entered last (a ".." of the name).
  virtual void leave() = 0;
};

// A normalised name such as "D:\PAF\NOTES2.DAT", or the error number that normalising raised.
// The components are those of the name, one for each of the normalised name's.
struct NormalisedName {
  Text name;
  std::uint16_t error = 0;
  std::vector<NameComponent> components;
  std::string own_root = {};  // the host folder the name starts from, for a root of its own
  char drive = 'C';           // the drive the name starts from (C: for a root of its own)
};

// The current directory of a drive as "\DIR\SUB" ("\" at the root), or nullopt when it cannot
// be read. Asked only for names that do not start at the root.
using CurrentDirectoryOf = std::function<std::optional<Text>(char drive)>;

// Upper case, drive, current directory, "." and "..", forbidden characters, the 8.3 rule with
// the inserted dot and the length limit; the components as typed are kept beside the result.
// The rules of single components (forbidden characters, dots, wildcards, the 8.3 rule) apply
// only to components that no host entry answers to, and the length limit only to a name that
// holds such a component; a component an entry answers to keeps its own name, in upper case
// (its 8.3 form when it has one). Without an oracle no entry answers to anything.
// Errors: 64 (bad name), 68 (drive without a readable current directory, or a drive that is not a
// letter).
[[nodiscard]] NormalisedName normalise_dos_name(std::string_view name, char current_drive,
                                                const CurrentDirectoryOf& current_directory,
                                                EntryOracle* host = nullptr);

// A name that starts at a root of its own rather than a drive's, on a host with drive letters
// of its own (Windows): a share "\\server\share", or a path "\\?\C:" or
// "\\?\UNC\server\share" that the host takes as it stands.
struct OwnRoot {
  std::string host_folder;  // "//server/share", "//?/C:", "//?/UNC/server/share"
  Text dos_form;            // the same in upper case with backslashes: "\\SERVER\SHARE"
  std::string_view rest;    // what follows the root in the name ("" or from a separator on)
};
// The root a name starts from when it begins with two separators; nullopt for any other name.
// A name of two separators without a server and a share, or a device path ("\\.\..."), has
// no root (error 64 for a malformed one is the caller's).
[[nodiscard]] std::optional<OwnRoot> own_root_of(std::string_view name);
// True when the name begins with two separators.
[[nodiscard]] bool starts_at_own_root(std::string_view name);

// True when the name is one of the DOS device names (KYBD:, SCRN:, CONS:, COM1:, COM2:,
// LPT1:, LPT2:, LPT3:, PIPE:), a colon in fifth place after the four letters in either case.
[[nodiscard]] bool names_device(std::string_view name);

// The form a component is stored under in a DOS directory: at most eight characters, a dot and
// at most three more, no dot when nothing follows it. "GENEALOG.ICAL" keeps "GENEALOG.ICA".
[[nodiscard]] Text directory_form(std::string_view normalised_component);

// The directory form of a host directory entry's name, or nullopt when no DOS name can stand
// for it (forbidden characters, wildcards, several dots, a leading dot, a long name before a
// dot). Such entries are never reached from a typed name.
[[nodiscard]] std::optional<Text> directory_form_of_host_name(std::string_view host_name);

}  // namespace vornel
