// The check over the record-file services on a read-only host: the existence checks the
// program makes, the loop over the individuals, and the repair's walk of each chain. The
// blocks a repair would have written by then are read as it would have left them, so that a
// block that two chains share is judged as the repair meets it.
#include "repair/check_mode.h"

#include <algorithm>
#include <map>
#include <ostream>

#include "repair/block_number.h"
#include "repair/data_path.h"
#include "repair/data_set_files.h"
#include "repair/data_set_walk.h"
#include "repair/individual_count.h"
#include "repair/notes_chain.h"
#include "repair/notes_mark.h"
#include "repair/read_only_host.h"
#include "repair/reading_probe.h"
#include "services/files/record_files.h"
#include "services/runtime/error_state.h"
#include "services/runtime/run_error.h"

namespace vornel {

namespace {

using paf::kIndividualsFile;
using paf::kNotesFile;

// The data set cannot be read; the reason is the one line the user sees.
struct Unreadable {
  Text reason;
};

// The texts of the blocks a repair would have changed so far, by block number.
using Rewritten = std::map<std::int16_t, Text>;

class CheckBlockReader : public NotesBlockReader {
 public:
  // reading: the file the operations under way concern, for the message of a failure.
  CheckBlockReader(RecordFiles& files, const paf::NotesBlockViews& notes,
                   const Rewritten& rewritten, std::string_view& reading)
      : files_(files), notes_(notes), rewritten_(rewritten), reading_(reading) {}

  std::optional<NotesBlockView> read(std::int16_t block) override {
    if (block < 0) return std::nullopt;  // the repair's read refuses it and the run ends
    reading_ = paf::kNotesFileName;
    files_.read_record(kNotesFile, notes_record_of(block));
    NotesBlockView read = notes_.last_read();
    if (auto rewritten = rewritten_.find(block); rewritten != rewritten_.end()) {
      read.text = rewritten->second;
    }
    return read;
  }

 private:
  RecordFiles& files_;
  const paf::NotesBlockViews& notes_;
  const Rewritten& rewritten_;
  std::string_view& reading_;
};

// How many bytes of the text the repair changes.
int differing_bytes(const Text& before, const Text& after) {
  int count = 0;
  for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
    if (before[i] != after[i]) ++count;
  }
  return count;
}

class DataSetCheck : private ChainVisitor {
 public:
  explicit DataSetCheck(HostFileSystem& host)
      : home_(home_folder_of_environment(host.name_charset())),
        read_only_(host),
        files_(read_only_, errors_),
        reader_(files_, notes_, rewritten_, reading_) {}

  [[nodiscard]] const Text& data_path() const { return data_path_; }

  CheckReport run(const Text& entry) {
    data_path_ = normalise_data_path(entry);
    try {
      require_notes_file(entry);
      require_individuals_file();
      open_files();
      visit_individuals();
      files_.close_files({});
    } catch (const RunError& raised) {
      throw Unreadable{where(reading_) + ": " + message(raised.number)};
    }
    return report_;
  }

 private:
  Text file_name(std::string_view file) const { return data_set_file_name(data_path_, file); }
  Text where(std::string_view file) const { return Text{file} + " in " + data_path_; }

  static Text message(std::uint16_t number) {
    std::string_view text = error_message(number);
    return text.empty() ? "error " + std::to_string(number) : Text{text};
  }

  // The repair goes on only when NOTES2.DAT opens for input and holds more than one byte, in
  // the path as given or in one of its readings, as a repair reads it; the report then names
  // the folder of that reading.
  void require_notes_file(const Text& entry) {
    reading_ = paf::kNotesFileName;
    bool passes = false;
    try {
      passes = passes_existence_check(notes_file_length_for_input(files_, errors_, data_path_));
    } catch (const RunError&) {
      if (!take_another_reading(entry)) throw;
      passes = true;
    }
    if (!passes && !take_another_reading(entry)) {
      throw Unreadable{where(reading_) +
                       ": holds at most one byte, so a repair takes it as missing"};
    }
  }

  bool take_another_reading(const Text& entry) {
    std::optional<Text> reading = data_path_of_another_reading(files_, errors_, entry, home_);
    if (reading) data_path_ = *reading;
    return reading.has_value();
  }

  // A repair would create a missing INDIV2.DAT, empty; the check creates nothing and says so.
  void require_individuals_file() {
    reading_ = paf::kIndividualsFileName;
    try {
      files_.open_file("I", kIndividualsFile, file_name(reading_),
                       paf::kServicesDefaultRecordLength);
    } catch (const RunError& raised) {
      if (raised.number != error::kFileNotFound) throw;
      throw Unreadable{where(reading_) + ": " + message(raised.number) +
                       " (a repair would create it empty and change no notes)"};
    }
    files_.close_files({kIndividualsFile});
  }

  void open_files() {
    reading_ = paf::kNotesFileName;
    files_.open_file("R", kNotesFile, file_name(reading_), paf::kNotesRecordLength);
    notes_.define(files_);
    const std::int32_t notes_length = files_.file_length(kNotesFile);
    guard_ = ChainGuard(notes_length);
    notes_length_ = notes_length;
    reading_ = paf::kIndividualsFileName;
    paf::open_individuals_file(files_, data_path_);
    individual_.define(files_);
  }

  void visit_individuals() {
    const std::int32_t last_record =
        last_individual_record(individual_count(files_.file_length(kIndividualsFile)));
    report_.set_individuals(std::max(last_record - 1, 0));
    walk_individuals(files_, individual_, last_record, guard_, reader_, *this);
  }

  void reading_individual() override { reading_ = paf::kIndividualsFileName; }

  // False when a repair would stop at this individual.
  bool chain_walked(std::int32_t rin, const ChainOutcome& chain) override {
    report_.count_with_notes();
    switch (chain.end) {
      case ChainEnd::kMark:
        rewrite(rin, chain);
        return true;
      case ChainEnd::kBroken:
        report_.add_broken_chain({rin, chain.why, chain.block, chain.previous});
        return true;
      case ChainEnd::kOutOfRange:
        report_.stop_at({rin, chain.block, chain.previous});
        return false;
    }
    return false;
  }

  // What the repair's write-back of the block changes: the text from the mark on, and the
  // bytes of a record the notes file holds only in part.
  void rewrite(std::int32_t rin, const ChainOutcome& chain) {
    Text repaired = repaired_text(chain.text, chain.mark_position);
    const std::int64_t record_end =
        std::int64_t{notes_record_of(chain.block)} * paf::kNotesRecordLength;
    ChangedBlock rewrite{rin, chain.block, differing_bytes(chain.text, repaired),
                         static_cast<int>(std::max<std::int64_t>(record_end - notes_length_, 0))};
    if (rewrite.stray_bytes > 0) rewritten_[chain.block] = std::move(repaired);
    notes_length_ = std::max(notes_length_, record_end);
    report_.add_rewrite(rewrite);
  }

  HomeFolder home_;
  ReadOnlyHostFileSystem read_only_;
  ErrorState errors_;
  RecordFiles files_;
  paf::NotesBlockViews notes_;
  paf::IndividualViews individual_;
  Rewritten rewritten_;
  CheckBlockReader reader_;
  ChainGuard guard_{0};
  CheckReport report_;
  Text data_path_;
  std::string_view reading_;  // the file the operations under way concern
  std::int64_t notes_length_ = 0;
};

}  // namespace

CheckResult check_data_set(HostFileSystem& host, const Text& entry) {
  DataSetCheck check(host);
  try {
    CheckReport report = check.run(entry);
    return {std::move(report), {}, check.data_path()};
  } catch (const Unreadable& unreadable) {
    return {std::nullopt, unreadable.reason, check.data_path()};
  }
}

int run_check(HostFileSystem& host, const Text& entry, const HostCharset& streams,
              std::ostream& out, std::ostream& errors) {
  // The data path in a line is shown in the streams' character set, as a transcript shows it.
  auto shown = [&](const Text& line) { return streams.to_host(line).value_or(line); };
  CheckResult result = check_data_set(host, entry);
  if (!result.report) {
    errors << "vornel10: " << shown(result.failure) << '\n';
    return kCheckUnreadable;
  }
  if (result.folder != normalise_data_path(entry)) out << shown("Folder: " + result.folder) << '\n';
  for (const Text& line : result.report->lines()) out << shown(line) << '\n';
  out.flush();
  // A report that did not reach its reader must not pass for one that says all is well.
  if (!out) {
    errors << "vornel10: the report could not be written\n";
    return kCheckUnreadable;
  }
  return result.report->exit_status();
}

}  // namespace vornel
