// Where DOS names lie on the host. On a host without drive letters drive C: is the host's root
// and the current drive, and other drives are host folders given by VORNEL_DRIVES, or
// unavailable; a host with drive letters tells its own drives and the current one. The current
// drive's current directory is the process's working directory, whatever its names; other drives
// are at their root. A name is found one component at a time from the component as the user
// typed it, in the host's character set: the entry spelled exactly so, else the one entry equal
// to it ignoring letter case (see entry_choice.h). A component an entry answers to is taken as it
// is (long names, several dots, a leading dot, blanks, commas); the DOS rules judge only a
// component that names nothing, and its 8.3 form is the name a created file gets. The 8.3 form
// never picks an entry. A folder on the way spelled on the host as typed, on a file system that
// tells letter case apart, is found by opening it by that name, without listing the folder it
// lies in: the same entry, since the one spelled exactly is chosen first.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "services/charset/host_charset.h"
#include "services/files/host_errors.h"
#include "services/files/host_file_system.h"
#include "services/model/dos_names.h"
#include "services/model/entry_choice.h"

namespace vornel {

inline constexpr char kHostRootDrive = 'C';

// The host folder of each drive letter, and the current drive.
class DriveMap {
 public:
  DriveMap();  // only C:, the host root, current
  // Parses "A=/media/floppy;D=/srv/paf": letters other than C, each once, absolute folders;
  // empty entries are passed over. nullopt when the text does not have this form.
  [[nodiscard]] static std::optional<DriveMap> parse(std::string_view mappings);
  // The drives a host with drive letters tells (letters out of range are passed over).
  [[nodiscard]] static DriveMap of_drives(const HostDrives& drives);
  // The host's own drives, or else its mappings; a malformed mapping maps no drive but C:.
  [[nodiscard]] static DriveMap of_host(HostFileSystem& host);
  // The host folder of a drive, or nullptr when the drive is not there.
  [[nodiscard]] const std::string* root(char drive) const;
  [[nodiscard]] char current_drive() const { return current_; }
  // True for the drives a host with drive letters of its own tells: its shares and "\\?\"
  // paths are reached as such, not as folders of a drive.
  [[nodiscard]] bool host_has_letters() const { return host_letters_; }

 private:
  std::array<std::optional<std::string>, 26> roots_;
  char current_ = kHostRootDrive;
  bool host_letters_ = false;
};

// The process's working directory, which is the current drive's current directory.
struct WorkingDirectory {
  std::string host_path;                     // empty when the host could not tell it
  std::vector<std::string> host_components;  // its names on the host, from the root
  // The names in the program's character set: the 8.3 form where a name has one, else the name
  // itself. nullopt when a name holds a backslash, which a DOS path cannot carry.
  std::optional<std::vector<Text>> dos_components;
};
// The working directory must lie under the current drive's root ("/" by default); it has no
// DOS form elsewhere.
[[nodiscard]] WorkingDirectory read_working_directory(HostFileSystem& host,
                                                      const HostCharset& charset,
                                                      std::string_view root = "/");

// A host path, or the reason it could not be found.
struct HostPath {
  std::string path;
  // Where a random open makes the file when it is missing: the folder found and the 8.3 form
  // of the last component.
  std::string create_path;
  std::optional<Refusal> refusal;
  // False when a folder on the way could not be listed: a file there that seems missing may
  // only be named differently, and an empty one made beside it would stand in for it.
  bool may_create = true;
};

// Finds names on the host for the record-file services; reads the working directory at most
// once, so one lookup object serves one open, or every open in a held folder when it keeps its
// listings. normalise searches the host as it reads the name
// (which components an entry answers to decides which DOS rules apply); locate gives the path
// that search found, searching again only for a name that normalise did not give.
class HostNames {
 public:
  HostNames(HostFileSystem& host, const DriveMap& drives)
      : host_(host), drives_(drives), charset_(host.name_charset()) {}

  // From now on each folder listed is listed only once: a later search or lookup takes the
  // entries read then. For the opens in a held folder, which the folder's descriptor and the
  // identity of each file opened keep on the data set, however the folders change meanwhile.
  void keep_listings() { kept_.emplace(); }

  [[nodiscard]] NormalisedName normalise(std::string_view name);
  // The host path of a name that normalise accepted. A folder on the way that is missing, or
  // whose name is ambiguous, is kPathMissing.
  [[nodiscard]] HostPath locate(const NormalisedName& name);
  // The folder that the file of an accepted name lies in, found by the search that normalise
  // made (no folder is listed twice).
  [[nodiscard]] HostPath locate_folder(const NormalisedName& name);
  // The last component of an accepted name found in a held folder (its descriptor and its host
  // path), which stands for all the components before it: the path and create_path are entries
  // of that folder.
  [[nodiscard]] HostPath locate_in_folder(int folder, const std::string& folder_path,
                                          const NormalisedName& name);

  // Where the search stands after a component: the host path reached, or why it ended.
  struct Step {
    std::string folder;
    bool listed = true;     // every folder on the way could be listed
    bool matched = true;    // a listed entry answers to the component (not tried as typed)
    bool answered = false;  // a host entry answers to it, ambiguously perhaps
    // Set once the search has ended, here or before: the refusal, and the one for a file when
    // the search ended at this very component (a missing file rather than a missing folder).
    std::optional<Refusal> refusal;
    std::optional<Refusal> refusal_as_file;
  };

 private:
  class Search;
  const WorkingDirectory& working_directory();
  [[nodiscard]] std::optional<Text> current_directory(char drive);
  [[nodiscard]] Step next_step(const Step& from, const NameComponent& component);
  // True when a component that more of the name follows is a folder spelled on the host
  // exactly as typed, on a file system that tells letter case apart: the entry that a listing
  // of the folder would choose, found without listing it (a download folder holds thousands).
  // False when that cannot be told so: the listing decides.
  [[nodiscard]] bool is_folder_spelled_as_typed(const std::string& folder,
                                                const NameComponent& component);
  [[nodiscard]] HostPath path_of(const std::vector<Step>& steps, const NormalisedName& name);
  // The entries of a folder, listed by its path or, when it is not kept, by the descriptor
  // (folder >= 0). A listing refused is never kept: the next lookup asks again.
  [[nodiscard]] const HostListing& listing_of(const std::string& path, int folder = -1);

  HostFileSystem& host_;
  const DriveMap& drives_;
  HostCharset charset_;
  std::optional<WorkingDirectory> working_directory_;
  // The entry a component names in the listing of the folder at the path, chosen once for each
  // component while the listings are kept.
  [[nodiscard]] EntryChoice choice_in(const std::string& path, const HostListing& listing,
                                      const Text& typed);

  // A folder's listing and the choices made in it.
  struct KeptFolder {
    HostListing listing;
    std::map<Text, EntryChoice> choices;
  };
  // The listings read, by host path, once keep_listings was asked for; the last one otherwise.
  std::optional<std::map<std::string, KeptFolder>> kept_;
  HostListing last_listing_;
  // The folders found by their spelling, by host path, once keep_listings was asked for.
  std::set<std::string> spelled_folders_;
  // The search that the last normalise made, and the name it gave.
  std::optional<std::vector<Step>> searched_;
  NormalisedName searched_name_;
};

}  // namespace vornel
