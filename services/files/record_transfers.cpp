// Record files: reading and writing records, flushing them to the medium, and the field views
// laid on a file's record buffer.
#include <algorithm>
#include <cerrno>
#include <cstddef>

#include "services/files/record_files.h"
#include "services/runtime/run_error.h"

namespace vornel {

namespace {

void check_record_number(std::int32_t record) {
  if (record < 1) raise_error(error::kBadRecordNumber);
}

bool is_no_room(std::int64_t result) {
  return result < 0 && refusal_on_transfer(static_cast<int>(-result)) == Refusal::kNoRoom;
}

}  // namespace

void RecordFiles::read_record(std::int16_t number, std::int32_t record, const Site& where) {
  errors_.note_operation(where);
  check_record_number(record);
  read_into(random_file(number), record);
}

void RecordFiles::read_into(OpenFile& file, std::int32_t record) {
  const std::int64_t position = record_position(record, file.record_length);
  Text& bytes = file.buffer->bytes;
  finish_read(file, position, host_.pread(file.fd, bytes.data(), bytes.size(), position));
}

void RecordFiles::finish_read(OpenFile& file, std::int64_t position, std::int64_t n) {
  Text& bytes = file.buffer->bytes;
  // A host may hand over fewer bytes than asked before the end of a disk file (a network share,
  // an interrupted call); only the file's length tells that from its end. Zeros there would be
  // taken for an end of notes and written back over the rest of the text.
  auto more_follow = [&](std::int64_t at) {
    if (file.character_device) return false;
    HostStatus status = host_.status(file.fd);
    if (status.result != 0) raise_error(refused(file, -status.result, FileAction::kRead));
    return at < status.size;
  };
  std::size_t got = 0;
  for (bool first = true;; first = false) {
    if (!first) {
      n = host_.pread(file.fd, bytes.data() + got, bytes.size() - got,
                      position + static_cast<std::int64_t>(got));
    }
    if (n == -EINTR) continue;  // a signal came before any byte moved: ask again
    if (n < 0) raise_error(refused(file, static_cast<int>(-n), FileAction::kRead));
    got += static_cast<std::size_t>(n);
    if (n == 0 || got == bytes.size() || !more_follow(position + static_cast<std::int64_t>(got))) {
      break;
    }
  }
  // A record wholly or partly beyond the end of the file reads as zero bytes there.
  if (got < bytes.size()) {
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(got), bytes.end(), '\0');
  }
}

void RecordFiles::write_record(std::int16_t number, std::int32_t record, const Site& where) {
  errors_.note_operation(where);
  check_record_number(record);
  write_from(number, random_file(number), record);
}

void RecordFiles::write_from(std::int16_t number, OpenFile& file, std::int32_t record) {
  std::int64_t position = record_position(record, file.record_length);
  const Text& bytes = file.buffer->bytes;
  // One transfer, unless the host takes only part of the record (an interrupted call, a pipe
  // or share that moves less at a time): then the rest follows until the record is whole or
  // the host refuses it.
  std::size_t put = 0;
  while (put < bytes.size()) {
    std::int64_t n = host_.pwrite(file.fd, bytes.data() + put, bytes.size() - put,
                                  position + static_cast<std::int64_t>(put));
    if (n == -EINTR) continue;
    if (n == 0 || is_no_room(n)) disk_full(number);
    if (n < 0) raise_error(refused(file, static_cast<int>(-n), FileAction::kWrite));
    put += static_cast<std::size_t>(n);
  }
  file.written_end = std::max(file.written_end, position + static_cast<std::int64_t>(put));
}

bool RecordFiles::flush_file(std::int16_t number, const Site& where) {
  errors_.note_operation(where);
  OpenFile& file = random_file(number);
  if (file.character_device) return true;
  int result = 0;
  do {
    result = host_.sync_data(file.fd);
  } while (result == -EINTR);
  // A file system that has no flush to offer: the writes were made, nothing failed.
  if (result == -EINVAL || result == -ENOTSUP || result == -EOPNOTSUPP) return false;
  if (is_no_room(result)) disk_full(number);
  if (result < 0) raise_error(refused(file, -result, FileAction::kWrite));
  return true;
}

void RecordFiles::define_field_views(std::int16_t number, std::initializer_list<FieldSpec> fields,
                                     const Site& where) {
  errors_.note_operation(where);
  OpenFile* file = find(number);
  if (file == nullptr || file->mode != FileMode::kRandom) raise_error(error::kBadFileMode);
  std::size_t offset = 0;
  std::size_t remaining = static_cast<std::size_t>(file->record_length);
  for (const FieldSpec& field : fields) {
    if (field.width < 0) raise_error(error::kIllegalFunctionCall);
    auto width = static_cast<std::size_t>(field.width);
    if (width > remaining) raise_error(error::kFieldOverflow);
    if (width == 0) {
      field.variable = Text();
    } else {
      field.variable.lay_on(file->buffer, offset, width);
    }
    offset += width;
    remaining -= width;
  }
}

void RecordFiles::set_field(const Text& text, TextVar& view, const Site& where) {
  errors_.note_operation(where);
  view.store_left_justified(text);
}

}  // namespace vornel
