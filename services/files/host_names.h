// Where DOS names lie on the host. Drive C: is the host's root and the current drive, and its
// current directory is the process's working directory; other drives are host folders given
// by VORNEL_DRIVES, or unavailable. A normalised name is found one component at a time, each
// matched against the directory form of the host's entries, so "notes2.dat" and a directory
// "genealogy" are found by NOTES2.DAT and GENEALOG.Y. No typed text reaches the host as typed.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/files/dos_names.h"
#include "services/files/host_errors.h"
#include "services/files/host_file_system.h"

namespace vornel {

inline constexpr char kHostRootDrive = 'C';

// The host folder of each drive letter.
class DriveMap {
 public:
  DriveMap();  // only C:, the host root
  // Parses "A=/media/floppy;D=/srv/paf": letters other than C, each once, absolute folders;
  // empty entries are passed over. nullopt when the text does not have this form.
  [[nodiscard]] static std::optional<DriveMap> parse(std::string_view mappings);
  // The host folder of a drive, or nullptr when the drive is not there.
  [[nodiscard]] const std::string* root(char drive) const;

 private:
  std::array<std::optional<std::string>, 26> roots_;
};

// The process's working directory, which is C:'s current directory.
struct WorkingDirectory {
  std::string host_path;                            // empty when the host could not tell it
  std::optional<std::vector<Text>> dos_components;  // nullopt when it has no DOS form
};
[[nodiscard]] WorkingDirectory read_working_directory(HostFileSystem& host);

// The entry of a directory that a normalised component reaches: the entry named exactly like
// the component wins, else the first in byte order whose directory form is the component's.
[[nodiscard]] std::optional<std::string> choose_entry(const std::vector<std::string>& names,
                                                      std::string_view component);

// A host path, or the reason it could not be found.
struct HostPath {
  std::string path;
  std::optional<Refusal> refusal;
  // False when a folder on the way could not be listed and the DOS name was taken as it is:
  // a file there that seems missing may only be named differently.
  bool listed = true;
};

// Finds names on the host for the record-file services; reads the working directory at most
// once, so one lookup object serves one open.
class HostNames {
 public:
  HostNames(HostFileSystem& host, const DriveMap& drives) : host_(host), drives_(drives) {}

  [[nodiscard]] NormalisedName normalise(std::string_view name);
  // A missing last component is given its directory form (so a file made by an open gets the
  // normalised name); a missing directory on the way is kPathMissing.
  [[nodiscard]] HostPath locate(std::string_view normalised);

 private:
  const WorkingDirectory& working_directory();
  [[nodiscard]] std::optional<Text> current_directory(char drive);

  HostFileSystem& host_;
  const DriveMap& drives_;
  std::optional<WorkingDirectory> working_directory_;
};

}  // namespace vornel
