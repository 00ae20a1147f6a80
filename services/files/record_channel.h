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

namespace vornel {

class RecordChannel {
 public:
  // Takes the random file open under the number now; a number with none open is looked up at
  // each transfer, which then raises what read_record and write_record raise.
  RecordChannel(RecordFiles& files, std::int16_t number);

  // Reads the record with the one positioned call of read_record (short transfers, EINTR and
  // every failure as there) and gives its bytes, valid until the next transfer.
  std::string_view read(std::int32_t record, const Site& where = Site::current());
  // The record buffer as the last read left it, to be changed in place before a write.
  [[nodiscard]] std::span<char> bytes() const;
  // Writes the record buffer back as write_record does.
  void write(std::int32_t record, const Site& where = Site::current());

 private:
  // The file, taken again when the one held was closed.
  RecordFiles::OpenFile& file();
  [[gnu::noinline]] RecordFiles::OpenFile& take();

  RecordFiles& files_;
  std::int16_t number_;
  RecordFiles::OpenFile* file_ = nullptr;
  std::shared_ptr<RecordBuffer> buffer_;  // the file's, cleared of "open" at its close
};

}  // namespace vornel
