// Record by record comparison of a notes file with the two contents it may hold.
#include "tests/faults/notes_comparison.h"

#include <algorithm>

namespace vornel::testing {

namespace {

using dataset::Bytes;
using dataset::kBlockSize;

// The bytes of record r (from 1), as far as the file holds them.
Bytes record_of(const Bytes& file, int record) {
  std::size_t start = static_cast<std::size_t>(record - 1) * kBlockSize;
  if (start >= file.size()) return {};
  std::size_t end = std::min(file.size(), start + kBlockSize);
  return {file.begin() + static_cast<std::ptrdiff_t>(start),
          file.begin() + static_cast<std::ptrdiff_t>(end)};
}

// The record as a write cut after `bytes` leaves it: the new bytes first, then the old ones.
Bytes cut_write(const Bytes& old_record, const Bytes& new_record, std::size_t bytes) {
  Bytes mixed = new_record;
  for (std::size_t i = bytes; i < mixed.size() && i < old_record.size(); ++i) {
    mixed[i] = old_record[i];
  }
  return mixed;
}

int record_count(const Bytes& file) {
  return static_cast<int>((file.size() + kBlockSize - 1) / kBlockSize);
}

}  // namespace

std::vector<std::string> notes_faults(const NotesContents& expected, const Bytes& after,
                                      std::optional<PartlyWritten> partly_written) {
  std::vector<std::string> faults;
  if (after.size() != expected.before.size() && after.size() != expected.repaired.size()) {
    faults.push_back("the file is " + std::to_string(after.size()) + " bytes long");
  }
  std::vector<int> written;  // records now repaired that were not so before
  int records = std::max(record_count(after), record_count(expected.repaired));
  for (int record = 1; record <= records; ++record) {
    Bytes now = record_of(after, record);
    Bytes old_record = record_of(expected.before, record);
    Bytes new_record = record_of(expected.repaired, record);
    if (now == old_record) continue;
    bool cut = partly_written && partly_written->record == record &&
               now == cut_write(old_record, new_record, partly_written->bytes);
    if (now == new_record || cut) {
      written.push_back(record);
      continue;
    }
    faults.push_back("record " + std::to_string(record) + " is neither as before nor repaired");
  }
  // The records written must be the first ones of the whole repair's order that change.
  std::vector<int> changing;
  for (int record : expected.write_order) {
    if (record_of(expected.before, record) != record_of(expected.repaired, record)) {
      changing.push_back(record);
    }
  }
  std::vector<int> prefix(
      changing.begin(),
      changing.begin() + static_cast<std::ptrdiff_t>(std::min(changing.size(), written.size())));
  std::sort(prefix.begin(), prefix.end());
  if (written != prefix) {
    faults.push_back("the records written are not the first " + std::to_string(written.size()) +
                     " of the repair");
  }
  return faults;
}

}  // namespace vornel::testing
