// The record-file services: files opened under small numbers (1 to 255) in a one-letter mode,
// their lengths, fixed-length records read and written by number, and field views that lay
// text variables over a file's record buffer.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>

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

class RecordFiles {
 public:
  RecordFiles(HostFileSystem& host, ErrorState& errors);
  ~RecordFiles();
  RecordFiles(const RecordFiles&) = delete;
  RecordFiles& operator=(const RecordFiles&) = delete;

  // Record length -1 asks for the default (128).
  void open_file(const Text& mode, std::int16_t number, const Text& name,
                 std::int16_t record_length, const Site& where = Site::current());
  std::int32_t file_length(std::int16_t number, const Site& where = Site::current());
  // Closes each listed number that is open; an empty list closes every open file.
  void close_files(std::initializer_list<std::int16_t> numbers,
                   const Site& where = Site::current());
  void define_field_views(std::int16_t number, std::initializer_list<FieldSpec> fields,
                          const Site& where = Site::current());
  void read_record(std::int16_t number, std::int32_t record, const Site& where = Site::current());
  void write_record(std::int16_t number, std::int32_t record, const Site& where = Site::current());
  // Puts what was written to a random file on the medium; refused as a write is. A character
  // device has nothing to flush.
  void flush_file(std::int16_t number, const Site& where = Site::current());
  // Stores the text left-justified into the view's slice, padded with blanks, cut at its width.
  void set_field(const Text& text, TextVar& view, const Site& where = Site::current());

  // True when any file is open (the end of the run closes them all).
  bool any_open() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vornel
