// The wording of the summary lines, and the RINs of broken chains collected and worded for
// the screen.
#include "repair/run_summary.h"

#include <string>

#include "repair/data_set_layout.h"
#include "services/runtime/run_error.h"

namespace vornel {

namespace {

// Only a count of exactly 1 takes the first wording, so 0 reads "0 blocks". A wording may carry
// its verb with it, as "individual's notes were" does, so that the whole phrase agrees with the
// number.
Text counted(std::int64_t count, const char* one, const char* many) {
  return count_text(count) + " " + (count == 1 ? one : many);
}

// What was repaired before the run stopped, and that running again is safe.
Text before_it(const PassTally& tally) {
  // The test is on blocks written back with other bytes, so a run that only read, or met only
  // broken chains, reports that nothing was changed.
  if (tally.changed == 0) return "Nothing had been changed before it.";
  return "Before it, stray bytes were cleared behind the end of " +
         counted(tally.changed, "note", "notes") + " (" +
         counted(tally.changed_blocks, "block", "blocks") + " of NOTES2.DAT, each written whole).";
}

// A number without a message text gives just "error" and the number, with no empty quotes behind
// it.
Text error_named(std::uint16_t error) {
  const std::string_view message = error_message(error);
  return "error " + std::to_string(error) + (message.empty() ? "" : " \"" + Text(message) + "\"");
}

}  // namespace

// The sign is kept apart from the digits so that it does not count towards the groups of three.
Text count_text(std::int64_t value) {
  const std::string digits = std::to_string(value < 0 ? -value : value);
  Text text = value < 0 ? "-" : "";
  for (std::size_t at = 0; at < digits.size(); ++at) {
    // A comma goes in where the digits still to come are a multiple of three: 32767 gets one at
    // position 2, with three left, giving "32,767". Without the test for position 0, 100 would
    // come out as ",100".
    if (at > 0 && (digits.size() - at) % 3 == 0) text += ',';
    text += digits[at];
  }
  return text;
}

namespace summary {

std::vector<Text> done(const Text& folder, const PassTally& tally, bool flushed) {
  std::vector<Text> lines;
  lines.push_back("Repaired the notes in " + folder + ": " +
                  counted(tally.visited, "individual", "individuals") + " visited, " +
                  count_text(tally.with_notes) + " with notes.");
  // Both branches below finish their sentence with this phrase: "none of the 40 blocks in
  // NOTES2.DAT was changed", or "3 of the 40 blocks in NOTES2.DAT changed".
  Text blocks = "of the " + counted(tally.notes_blocks, "block", "blocks") + " in NOTES2.DAT";
  if (tally.changed == 0) {
    lines.push_back("No notes held stray bytes: none " + blocks + " was changed.");
  } else {
    // The two figures can differ: the first counts every write-back that changed bytes, the second
    // each block once, so a block changed twice adds 2 to the first and 1 to the second.
    lines.push_back(
        "Cleared stray bytes behind the end of " + counted(tally.changed, "note", "notes") + " (" +
        count_text(tally.changed_blocks) + " " + blocks + " changed); no note text was changed.");
  }
  if (tally.broken > 0) {
    lines.push_back(counted(tally.broken, "individual's notes were", "individuals' notes were") +
                    " left as they were: their chains are broken (see vornel10 --check " + folder +
                    ").");
  }
  // When the writes were not confirmed the line is simply left out; the lines before it still
  // stand.
  if (tally.changed > 0 && flushed) lines.push_back("The changes are safely on the medium.");
  return lines;
}

// The tally must be as it stood when the error was raised, since rin, block and writing say where
// the pass was. An error without a wording of its own gets the general sentence at the end.
Text stopped(const Text& folder, const PassTally& tally, std::uint16_t error) {
  const Text where = " at RIN " + count_text(tally.rin);
  switch (error) {
    case error::kBadRecordNumber:
      return "The repair stopped" + where + " (" + error_named(error) +
             "): its notes chain names block " + std::to_string(tally.block) +
             ", and NOTES2.DAT holds only " + counted(tally.notes_blocks, "block", "blocks") +
             " (1 to 32,767 can be named). " + before_it(tally) +
             " Running again is safe. vornel10 --check " + folder +
             " lists every such problem; those notes need a look in PAF.";
    case error::kDiskFull:
      return "The disk holding " + folder + " is full (" + error_named(error) + ")" + where + ". " +
             before_it(tally) + " Make room on it, then run again: running again is safe.";
    case error::kPathFileAccessError:
    case error::kPermissionDenied:
      // These two errors can also come from a read or an open. Advice to make the file writable
      // fits only a write-back, so otherwise the case leaves the switch for the general sentence.
      if (tally.writing) {
        return "NOTES2.DAT in " + folder + " could not be written (" + error_named(error) + ")" +
               where + ". " + before_it(tally) +
               " The file, or the disk it is on, may be read-only, or you may lack the right to "
               "change it: make it writable, then run again. Running again is safe.";
      }
      break;
    default:
      break;
  }
  return "The repair stopped" + where + " on " + error_named(error) + ". " + before_it(tally) +
         " Running again is safe once the cause is mended.";
}

Text interrupted(const Text& folder, const PassTally& tally) {
  return "The repair of " + folder + " was stopped from outside at RIN " + count_text(tally.rin) +
         ". " + before_it(tally) + " Running again is safe: it finishes the repair.";
}

Text quit() {
  return "Nothing was changed.";
}

Text break_at_prompt() {
  return "The run was stopped with Ctrl-C at the path prompt; nothing was changed.";
}

}  // namespace summary

namespace {

// The label has 44 characters, so a row of 80 would give (80 - 44) / 2 = 18 RINs at most. The
// label must stay shorter than the row, as the subtraction is unsigned.
constexpr std::size_t kRowWidth = paf::kScreenRowWidth;
// A RIN takes at least two characters (a blank and a digit) after the label.
constexpr std::size_t kMostShown = (kRowWidth - kBrokenChainsLabel.size()) / 2;

}  // namespace

// Every call is counted, but only RINs that could still fit on the row are stored, so the list
// stays small however many chains are broken.
void BrokenChains::add(std::int32_t rin) {
  if (first_.size() < kMostShown) first_.push_back(rin);
  ++count_;
}

std::vector<Text> BrokenChains::screen_lines() const {
  if (count_ == 0) return {};
  Text line{kBrokenChainsLabel};
  std::int64_t shown = 0;
  for (std::int32_t rin : first_) {
    Text item = " " + std::to_string(rin);
    // Stopping at the first RIN that does not fit keeps the named ones an unbroken run from the
    // start. In a row of 80, five-digit RINs take 6 characters each, so six fit behind the label.
    if (line.size() + item.size() > kRowWidth) break;
    line += item;
    ++shown;
  }
  std::vector<Text> lines{line};
  // The difference covers both the stored RINs that did not fit and those never stored: 20 broken
  // chains with 6 shown give "... and 14 more".
  if (shown < count_) lines.push_back("... and " + std::to_string(count_ - shown) + " more");
  return lines;
}

}  // namespace vornel
