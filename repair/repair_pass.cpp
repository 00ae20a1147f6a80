// The repair pass over the services: the loop over the individuals, each chain walked over the
// pass's own reads of the notes file, and the write-back. The decisions themselves (decoding,
// the walk, the mark, the carry, the repaired text, broken chains) are the pure functions it
// calls.
#include <algorithm>
#include <bitset>

#include "repair/data_set_files.h"
#include "repair/data_set_layout.h"
#include "repair/held_data_set.h"
#include "repair/notes_chain.h"
#include "repair/notes_mark.h"
#include "repair/run_sequence.h"
#include "repair/run_summary.h"
#include "repair/screen_texts.h"
#include "services/files/record_channel.h"
#include "services/runtime/run_error.h"

namespace vornel {

namespace {

using paf::kIndividualsFile;
using paf::kNotesFile;

// Each block of a chain, read from the notes file in a statement of its own and looked at where
// it lies, in the notes file's record buffer.
class PassBlockReader : public NotesBlockReader {
 public:
  PassBlockReader(RecordChannel& notes, ErrorState& errors, PassTally& tally)
      : notes_(notes), errors_(errors), tally_(tally) {}

  std::optional<NotesBlockView> read(std::int16_t block) override {
    tally_.block = block;
    errors_.begin_statement(statement::kBlockRead);
    return paf::notes_block_of(notes_.read(notes_record_of(block)));
  }

 private:
  RecordChannel& notes_;
  ErrorState& errors_;
  PassTally& tally_;
};

class RepairPass : private ChainVisitor {
 public:
  RepairPass(Console& console, RecordFiles& files, ErrorState& errors)
      : console_(console),
        files_(files),
        errors_(errors),
        notes_file_(files, kNotesFile),
        reader_(notes_file_, errors, tally_) {}

  void run(const Text& data_path) {
    data_path_ = data_path;
    open_files(data_path);
    const std::int32_t last_record = last_individual_record(count_individuals());
    show_progress_screen();
    walk(last_record);
    finish();
  }

 private:
  void open_files(const Text& data_path) {
    errors_.begin_statement(statement::kPassStart);
    notes_.define(files_);
    HeldDataSet(files_, errors_).open_individuals_file(data_path);
    individual_.define(files_);
  }

  // The individual count; the notes file's length bounds the chain walks.
  float count_individuals() {
    errors_.begin_statement(statement::kIndividualCount);
    std::int32_t length = files_.file_length(kIndividualsFile);
    const std::int32_t notes_length = files_.file_length(kNotesFile);
    guard_ = ChainGuard(notes_length);
    // Record 1 is the header; a block cut short at the end is a block all the same.
    tally_.notes_blocks = std::max<std::int64_t>(
        (std::int64_t{notes_length} + paf::kNotesRecordLength - 1) / paf::kNotesRecordLength - 1,
        0);
    return individual_count(length);
  }

  // The walk over the individuals; when it stops, the plain words say where and what was done.
  void walk(std::int32_t last_record) {
    const Text folder = folder_shown(data_path_);
    try {
      walk_individuals(files_, last_record, guard_, reader_, *this);
    } catch (const RunError& raised) {
      errors_.notes().say(summary::stopped(folder, tally_, raised.number));
      throw;
    } catch (const Interrupted&) {
      errors_.notes().say(summary::interrupted(folder, tally_));
      throw;
    }
  }

  void show_progress_screen() {
    errors_.begin_statement(statement::kProgressScreen);
    console_.clear_screen();
    print_placed(screen::kStandby);
    print_placed(screen::kCheckingLabel);
  }

  void reading_individual() override {
    tally_.rin = ++tally_.visited;
    tally_.writing = false;
    errors_.begin_statement(statement::kIndividualRead);
  }

  // The block that holds the mark is repaired; a broken chain is left as it is and its RIN
  // remembered. A negative block number never comes back from the pass's read, which raises
  // its error there; should one come back all the same, it ends the run as that read would.
  bool chain_walked(std::int32_t rin, const ChainOutcome& chain) override {
    ++tally_.with_notes;
    tally_.block = chain.block;
    switch (chain.end) {
      case ChainEnd::kMark:
        rewrite_block(chain.block, chain.mark_position, rin);
        return true;
      case ChainEnd::kBroken:
        broken_.add(rin);
        ++tally_.broken;
        return true;
      case ChainEnd::kOutOfRange:
        raise_error(error::kBadRecordNumber);
    }
    return false;
  }

  // The block goes back whole: the link bytes as read, the text cleared from the mark on where
  // it lies, in the record buffer the block was read into.
  void rewrite_block(std::int16_t block, int mark_position, std::int32_t rin) {
    errors_.begin_statement(statement::kBlockRewrite);
    const std::span<char> record = notes_file_.bytes();  // empty once the file is closed
    const std::size_t text_start = 2 * paf::kLinkByteWidth;
    const bool changed =
        record.size() > text_start && clear_from_mark(record.subspan(text_start), mark_position);
    tally_.block = block;
    tally_.writing = true;
    notes_file_.write(notes_record_of(block));
    tally_.writing = false;
    if (changed) {
      ++tally_.changed;
      if (!changed_[static_cast<std::size_t>(block)]) ++tally_.changed_blocks;
      changed_[static_cast<std::size_t>(block)] = true;
    }
    errors_.begin_statement(statement::kProgressNumber);
    console_.position_cursor(screen::kRinRow, screen::kRinColumn);
    console_.print_number_with_line_end(static_cast<float>(rin));
  }

  void finish() {
    errors_.begin_statement(statement::kPassEnd);
    // The repaired blocks are on the medium before the user is told the repair is done, so a
    // disk taken out at the final message keeps them.
    const bool flushed = files_.flush_file(kNotesFile);
    // Nothing is called done that another program changed under the pass.
    HeldDataSet(files_, errors_).confirm_repair(data_path_, flushed);
    // A run that had no individuals file to visit has said so already.
    if (!errors_.notes().is_not_a_success()) {
      for (Text& line : summary::done(folder_shown(data_path_), tally_, flushed)) {
        errors_.notes().say(std::move(line));
      }
    }
    print_placed(screen::kAllDone);
    name_broken_chains();
    files_.close_files({kNotesFile, kIndividualsFile});
    end_run();
  }

  void name_broken_chains() {
    std::int16_t row = screen::kBrokenChainsRow;
    for (const Text& line : broken_.screen_lines()) {
      console_.position_cursor(row++, 1);
      console_.print_text_with_line_end(line);
    }
  }

  void print_placed(const screen::PlacedText& placed, const Site& where = Site::current()) {
    console_.position_cursor(placed.row, placed.column, where);
    console_.print_text_with_line_end(Text{placed.text}, where);
  }

  Console& console_;
  RecordFiles& files_;
  ErrorState& errors_;
  paf::NotesBlockViews notes_;
  paf::IndividualViews individual_;
  PassTally tally_;
  RecordChannel notes_file_;
  std::bitset<32768> changed_;  // the blocks whose bytes a write-back changed
  PassBlockReader reader_;
  ChainGuard guard_{0};
  BrokenChains broken_;
  Text data_path_;
};

}  // namespace

void run_repair_pass(Console& console, RecordFiles& files, ErrorState& errors,
                     const Text& data_path) {
  RepairPass pass(console, files, errors);
  pass.run(data_path);
  end_run();
}

}  // namespace vornel
