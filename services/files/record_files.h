// The record-file services: files opened under small numbers (1 to 255) in a one-letter mode,
// their lengths, fixed-length records read and written by number, and field views that lay
// text variables over a file's record buffer.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "services/files/file_open.h"
#include "services/files/host_errors.h"
#include "services/files/host_file_system.h"
#include "services/files/host_names.h"
#include "services/files/text_var.h"
#include "services/runtime/error_state.h"
#include "services/runtime/run_error.h"
#include "services/text.h"

namespace vornel {

// One (width, variable) pair of define field views.
struct FieldSpec {
  std::int16_t width;
  TextVar& variable;
};

// What an open file is, whatever names it has, and what it has become since it was opened.
struct FileIdentity {
  HostFileId id;
  std::uint64_t links = 1;  // names the file has on its medium
  bool created = false;     // a random open made it, empty
};
enum class FileChange {
  kNone,
  kGone,      // its name in its folder leads to no file now
  kReplaced,  // its name leads to another file now
  kResized,   // its length is not what it was at the open and by the writes since
};

class RecordChannel;

class RecordFiles {
 public:
  RecordFiles(HostFileSystem& host, ErrorState& errors);
  ~RecordFiles();
  RecordFiles(const RecordFiles&) = delete;
  RecordFiles& operator=(const RecordFiles&) = delete;

  // Record length -1 asks for the default (128).
  void open_file(const Text& mode, std::int16_t number, const Text& name,
                 std::int16_t record_length, const Site& where = Site::current());
  // As open_file, but a random open of a missing file raises 53 "File not found" instead of
  // making the file.
  void open_existing_file(const Text& mode, std::int16_t number, const Text& name,
                          std::int16_t record_length, const Site& where = Site::current());

  // Holds the folder that the named file lies in, until release_folder or until every file is
  // closed: a later open of a name in that folder is made in the folder held, never looked up
  // again from the root, so that a rename or replacement of a folder on the way cannot send it
  // elsewhere. Raises what an input open of the name raises when the name cannot be found.
  void hold_folder(const Text& name, const Site& where = Site::current());
  // Holds the folder at the host's own path, one that a name in the program's character set
  // may not spell (a name given on the command line with characters code page 437 lacks). It
  // stands for the data path `folder` (ending in a backslash): a later open of `folder`
  // followed by the name of one entry is made in it, whatever the DOS rules would make of
  // `folder`. A relative host path is taken from the working directory. Raises 76 "Path not
  // found" when no folder is there.
  void hold_host_folder(const std::string& given_path, const Text& folder,
                        const Site& where = Site::current());
  void release_folder();
  // The host path of the folder held, if one is.
  [[nodiscard]] std::optional<std::string> held_folder_path() const;
  // The held folder's descriptor and the entry of the file open under the number in it, for a
  // look at the file on the host that the record files do not make themselves.
  [[nodiscard]] std::optional<std::pair<int, std::string>> held_entry(std::int16_t number) const;
  // Locks the open file against other programs for the rest of its open (an exclusive lock on
  // a file opened only for reading is a shared one). Raises 70 "Permission denied" when another
  // program holds the file, and the error of a refused read for any other refusal; false when
  // the file system cannot lock at all.
  [[nodiscard]] bool lock_file(std::int16_t number, HostLock lock,
                               const Site& where = Site::current());
  // Which file is open under the number; raises 75 when the host cannot tell.
  [[nodiscard]] FileIdentity file_identity(std::int16_t number,
                                           const Site& where = Site::current());
  // Whether the file's name in its folder still leads to it, and its length is what the open
  // found and the writes since made it. Only a file opened in the held folder can be told so;
  // any other counts as unchanged.
  [[nodiscard]] FileChange change_since_open(std::int16_t number,
                                             const Site& where = Site::current());
  std::int32_t file_length(std::int16_t number, const Site& where = Site::current());
  // Closes each listed number that is open; an empty list closes every open file.
  void close_files(std::initializer_list<std::int16_t> numbers,
                   const Site& where = Site::current());
  void define_field_views(std::int16_t number, std::initializer_list<FieldSpec> fields,
                          const Site& where = Site::current());
  void read_record(std::int16_t number, std::int32_t record, const Site& where = Site::current());
  void write_record(std::int16_t number, std::int32_t record, const Site& where = Site::current());
  // Puts what was written to a random file on the medium; refused as a write is. A character
  // device has nothing to flush. False when the medium cannot be asked to (a file system
  // without a flush): the writes were made, but nothing confirms them on the medium.
  [[nodiscard]] bool flush_file(std::int16_t number, const Site& where = Site::current());
  // Stores the text left-justified into the view's slice, padded with blanks, cut at its width.
  void set_field(const Text& text, TextVar& view, const Site& where = Site::current());

  // True when any file is open (the end of the run closes them all).
  bool any_open() const;

 private:
  friend class RecordChannel;  // reads and writes records as read_record and write_record do

  static constexpr std::int16_t kHighestFileNumber = 255;
  static constexpr std::int16_t kDefaultRecordLength = 128;

  // A folder descriptor, closed when the last file opened in it is closed and the folder is no
  // longer held.
  class FolderHandle {
   public:
    FolderHandle(HostFileSystem& host, int fd) : host_(host), fd_(fd) {}
    ~FolderHandle() { (void)host_.close(fd_); }  // a folder has nothing to lose at its close
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;
    [[nodiscard]] int fd() const { return fd_; }

   private:
    HostFileSystem& host_;
    int fd_;
  };

  // A name to open as normalised, and whether it lies in the held folder.
  struct NameToOpen {
    NormalisedName name;
    bool in_held_folder = false;
  };

  // The folder the record files hold, its name as normalised (drive and folders), and the
  // lookup that found it, which keeps the listings it read: every later open in the folder
  // finds its name without listing a folder again.
  struct HeldFolder {
    std::shared_ptr<FolderHandle> handle;
    // Its drive and folders; none for a folder held by its host path, which no name of a
    // drive's folder reaches.
    std::optional<NormalisedName> name;
    std::string path;  // on the host
    // For a folder held by its host path: the data path it stands for.
    std::optional<Text> stands_for = std::nullopt;
    std::unique_ptr<HostNames> names;
  };

  // The entry of a file open under a number.
  struct OpenFile {
    FileMode mode = FileMode::kInput;
    int fd = -1;
    bool character_device = false;
    std::int16_t record_length = kDefaultRecordLength;
    std::shared_ptr<RecordBuffer> buffer;
    std::shared_ptr<FolderHandle> folder;  // the folder it was opened in
    std::string entry;                     // its entry there
    HostAccess access = HostAccess::kRead;
    bool created = false;
    HostFileId id;
    std::int64_t length_at_open = 0;
    std::int64_t written_end = 0;  // the end of the furthest record written
  };

  // The folder a name lies in, opened (or the held one), with the entries to open and to make.
  struct Place {
    std::shared_ptr<FolderHandle> folder;
    EntryInFolder at;
  };

  void open(const Text& mode, std::int16_t number, const Text& name, std::int16_t record_length,
            MissingFile missing, const Site& where);

  // The byte position of record n, which must fit in a signed 32-bit number.
  static std::int64_t record_position(std::int32_t record, std::int16_t record_length) {
    const std::int64_t position = (std::int64_t{record} - 1) * record_length;
    if (position > std::numeric_limits<std::int32_t>::max()) [[unlikely]] {
      raise_error(error::kBadRecordNumber);
    }
    return position;
  }
  // The file open under the number, or nullptr (also for numbers outside 1 to 255).
  OpenFile* find(std::int16_t number);
  [[nodiscard]] const OpenFile* find(std::int16_t number) const;
  // The random file under the number, raising 52 when none is open and 54 for another mode.
  OpenFile& random_file(std::int16_t number);
  // Makes the entry of a file just opened, with a zero-filled record buffer; when memory runs
  // out the descriptor is closed again.
  void add_entry(std::int16_t number, OpenFile file);
  // Frees the number: its views read as empty from now on. The descriptor is not touched.
  void release(std::int16_t number);
  // The disk is full: the file is closed at once and the error raised.
  [[noreturn]] void disk_full(std::int16_t number);
  // The transfers of a record of the file open under the number, its number checked.
  void read_into(OpenFile& file, std::int32_t record);
  // The rest of a read at the position whose first transfer gave n (bytes or -errno).
  void finish_read(OpenFile& file, std::int64_t position, std::int64_t n);
  void write_from(std::int16_t number, OpenFile& file, std::int32_t record);
  // The error number of a transfer or close refused with the errno.
  [[nodiscard]] std::uint16_t refused(const OpenFile& file, int error, FileAction action) const;
  // The folder of a name, opened to open the file in (or the held folder, when the name lies
  // there), and the file's entries in it. Raises the error of a name that cannot be found.
  Place place_of(HostNames& names, const NameToOpen& name, FileAction action);
  // The normalised name of a name given to open: a name in a folder held by its host path is
  // that folder's entry, judged alone; any other is looked up from its drive, and lies in the
  // held folder when it is one entry in the same folders of the same drive.
  [[nodiscard]] NameToOpen normalise(HostNames& names, const Text& name) const;
  // Opens the folder at the host path to hold it, raising the error of a folder not there.
  std::shared_ptr<FolderHandle> open_folder(const std::string& path, FileAction action);

  HostFileSystem& host_;
  ErrorState& errors_;
  DriveMap drives_;
  std::optional<HeldFolder> held_;
  std::array<std::optional<OpenFile>, kHighestFileNumber + 1> files_;
};

}  // namespace vornel
