// The record-file services: files opened under small numbers (1 to 255) in a one-letter mode,
// their lengths, fixed-length records read and written by number, and field views that lay
// text variables over a file's record buffer.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "services/files/file_open.h"
#include "services/files/host_file_system.h"
#include "services/files/text_var.h"
#include "services/runtime/error_state.h"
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
  void open(const Text& mode, std::int16_t number, const Text& name, std::int16_t record_length,
            MissingFile missing, const Site& where);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vornel
