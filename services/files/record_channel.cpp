// A random file's records read and written through the descriptor and buffer a loop keeps.
#include "services/files/record_channel.h"

#include "services/runtime/run_error.h"

namespace vornel {

// Holds a random file's entry and a share of its buffer between transfers, and looks the number up
// again once that buffer is marked closed.
RecordChannel::RecordChannel(RecordFiles& files, std::int16_t number)
    : files_(files), number_(number) {
  RecordFiles::OpenFile* file = files_.find(number);
  if (file == nullptr || file->mode != FileMode::kRandom) return;
  file_ = file;
  buffer_ = file->buffer;
}

RecordFiles::OpenFile& RecordChannel::take() {
  RecordFiles::OpenFile& file = files_.random_file(number_);
  file_ = &file;
  buffer_ = file.buffer;
  return file;
}

std::span<char> RecordChannel::bytes() const {
  // The shared buffer outlives the file's entry, so its flag can still be read after a close.
  if (buffer_ == nullptr || !buffer_->open) return {};
  return {buffer_->bytes.data(), buffer_->bytes.size()};
}

void RecordChannel::write(std::int32_t record, const Site& where) {
  files_.errors_.note_operation(where);
  // Tested before the file is looked up: record 0 raises this even with no file open.
  if (record < 1) raise_error(error::kBadRecordNumber);
  files_.write_from(number_, file(), record);
}

}  // namespace vornel
