// The records of one random file read and written by number through the descriptor and record
// buffer that a loop keeps: the file is looked up by its number once for the loop, not for each
// record, and the record read is looked at and changed where it lies, in the buffer.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "services/files/record_files.h"
#include "services/runtime/error_state.h"
#include "services/runtime/run_error.h"

namespace vornel {

class RecordChannel {
 public:
  // Takes the random file open under the number now; a number with none open is looked up at
  // each transfer, which then raises what read_record and write_record raise.
  RecordChannel(RecordFiles& files, std::int16_t number);

  // Reads the record with the one positioned call of read_record (short transfers, EINTR and
  // every failure as there) and gives its bytes, valid until the next transfer. Inline, as the
  // pass reads every record through it: the call goes straight into the buffer, and only a
  // transfer that moves less than the record, or fails, goes on to the rest of read_record's
  // handling.
  std::string_view read(std::int32_t record, const Site& where = Site::current()) {
    files_.errors_.note_operation(where);
    if (record < 1) [[unlikely]]
      raise_error(error::kBadRecordNumber);
    RecordFiles::OpenFile& open = file();
    const std::int64_t position = RecordFiles::record_position(record, open.record_length);
    Text& bytes = buffer_->bytes;
    const std::int64_t n = files_.host_.pread(open.fd, bytes.data(), bytes.size(), position);
    if (n != static_cast<std::int64_t>(bytes.size())) [[unlikely]] {
      files_.finish_read(open, position, n);
    }
    return bytes;
  }
  // The record buffer as the last read left it, to be changed in place before a write.
  [[nodiscard]] std::span<char> bytes() const;
  // Writes the record buffer back as write_record does.
  void write(std::int32_t record, const Site& where = Site::current());

 private:
  // The file, taken again when the one held was closed.
  RecordFiles::OpenFile& file() {
    if (buffer_ != nullptr && buffer_->open) [[likely]] {
      return *file_;
    }
    return take();
  }
  [[gnu::noinline]] RecordFiles::OpenFile& take();

  RecordFiles& files_;
  std::int16_t number_;
  RecordFiles::OpenFile* file_ = nullptr;
  std::shared_ptr<RecordBuffer> buffer_;  // the file's, cleared of "open" at its close
};

}  // namespace vornel
