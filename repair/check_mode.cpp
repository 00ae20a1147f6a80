// The check over the record-file services on a read-only host: the existence checks the
// program makes, the loop over the individuals, and the repair's walk of each chain. The
// blocks a repair would have written by then are read as it would have left them, so that a
// block that two chains share is judged as the repair meets it.
#include "repair/check_mode.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <ostream>

#include "repair/data_set_files.h"
#include "repair/data_set_layout.h"
#include "repair/held_data_set.h"
#include "repair/notes_chain.h"
#include "repair/notes_mark.h"
#include "repair/path_readings.h"
#include "repair/reading_probe.h"
#include "services/files/host_errors.h"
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
int differing_bytes(std::string_view before, std::string_view after) {
  int count = 0;
  for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
    if (before[i] != after[i]) ++count;
  }
  return count;
}

class DataSetCheck : private ChainVisitor {
 public:
  DataSetCheck(HostFileSystem& host, const HomeFolder& home)
      : host_(host),
        home_(home),
        read_only_(host),
        files_(read_only_, errors_),
        reader_(files_, notes_, rewritten_, reading_) {}

  // The folder the check found the data set in, on the host.
  [[nodiscard]] const std::string& folder() const { return folder_; }

  CheckReport run(const Text& entry, const std::optional<std::string>& host_path) {
    data_path_ = normalise_data_path(entry);
    host_path_ = host_path;
    try {
      require_notes_file(entry);
      if (!individuals_file_there()) {
        folder_ = files_.held_folder_path().value_or("");
        files_.close_files({});
        return report_;
      }
      open_files();
      predict_refusals();
      visit_individuals();
      predict_write_refusal();
      folder_ = files_.held_folder_path().value_or("");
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
    HeldDataSet held(files_, errors_);
    bool passes = false;
    try {
      passes = passes_existence_check(held.check_notes_file(data_path_, host_path_));
    } catch (const RunError&) {
      if (!take_another_reading(held, entry)) throw;
      passes = true;
    }
    if (!passes && !take_another_reading(held, entry)) {
      throw Unreadable{where(reading_) +
                       ": holds at most one byte, so a repair takes it as missing"};
    }
  }

  bool take_another_reading(HeldDataSet& held, const Text& entry) {
    std::optional<Text> reading =
        host_path_ ? data_path_of_another_host_reading(held, files_, errors_, *host_path_,
                                                       host_.name_charset(), home_)
                   : data_path_of_another_reading(held, files_, errors_, entry, home_);
    if (reading) data_path_ = *reading;
    return reading.has_value();
  }

  // A repair would create a missing INDIV2.DAT, empty, and repair nothing; the check creates
  // nothing and says so.
  bool individuals_file_there() {
    reading_ = paf::kIndividualsFileName;
    try {
      files_.open_file("I", kIndividualsFile, file_name(reading_),
                       paf::kServicesDefaultRecordLength);
    } catch (const RunError& raised) {
      if (raised.number != error::kFileNotFound) throw;
      report_.would_not_succeed("INDIV2.DAT is missing in " + folder_shown(data_path_) +
                                ": a repair would create it empty and repair nothing.");
      return false;
    }
    files_.close_files({kIndividualsFile});
    return true;
  }

  // The refusals a repair would meet before its first write.
  void predict_refusals() {
    const Text folder = folder_shown(data_path_);
    const FileIdentity notes = files_.file_identity(kNotesFile);
    const FileIdentity individuals = files_.file_identity(kIndividualsFile);
    const Text stops = "A repair would stop before writing anything: ";
    if (notes.links > 1) {
      report_.would_not_succeed(stops + held_words::other_names(folder, notes.links - 1));
    } else if (notes.id == individuals.id) {
      report_.would_not_succeed(stops + held_words::same_file(folder));
    }
    if (files_.file_length(kIndividualsFile) < 2 * paf::kIndividualRecordLength) {
      report_.remark("INDIV2.DAT in " + folder +
                     " holds no individual record: a repair would visit no individual.");
    }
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

  // Whether a repair could write NOTES2.DAT: it is opened for writing (which changes nothing) and
  // locked for a moment on the host itself, past the check's read-only host, then closed. Only
  // a repair that writes a block can meet the refusal.
  void predict_write_refusal() {
    if (report_.rewrites() == 0) return;
    const auto entry = files_.held_entry(kNotesFile);
    if (!entry) return;
    const Text stops = "A repair would stop at its first write, with nothing changed: ";
    const Text name = "NOTES2.DAT in " + folder_shown(data_path_);
    const int fd = host_.open_in(entry->first, entry->second,
                                 {HostAccess::kReadWrite, HostCreation::kOpenExisting});
    if (fd < 0) {
      const Refusal refusal = refusal_on_open(-fd);
      if (refusal == Refusal::kWriteProtected || -fd == EROFS) {
        report_.would_not_succeed(stops + name + " lies on a medium that cannot be written.");
      } else if (refusal == Refusal::kSharingViolation) {
        report_.would_not_succeed(
            stops + held_words::in_use(paf::kNotesFileName, folder_shown(data_path_)));
      } else {
        report_.would_not_succeed(stops + name +
                                  " may not be written (a read-only file, or no right to change "
                                  "it).");
      }
      return;
    }
    if (host_.lock(fd, HostLock::kExclusive) == -EAGAIN) {
      report_.would_not_succeed(stops +
                                held_words::in_use(paf::kNotesFileName, folder_shown(data_path_)));
    }
    (void)host_.close(fd);  // nothing was written through it
  }

  void visit_individuals() {
    const std::int32_t last_record =
        last_individual_record(individual_count(files_.file_length(kIndividualsFile)));
    report_.set_individuals(std::max(last_record - 1, 0));
    walk_individuals(files_, last_record, guard_, reader_, *this);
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
                         static_cast<int>(std::max<std::int64_t>(record_end - notes_length_, 0)),
                         stray_text_of(chain.text, chain.mark_position)};
    if (rewrite.stray_bytes > 0) rewritten_[chain.block] = std::move(repaired);
    notes_length_ = std::max(notes_length_, record_end);
    report_.add_rewrite(rewrite);
  }

  HostFileSystem& host_;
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
  std::optional<std::string> host_path_;  // the host's own path that data_path_ stands for
  std::string_view reading_;              // the file the operations under way concern
  std::int64_t notes_length_ = 0;
  std::string folder_;
};

// "Folder: " and the host's folder in the streams' set: each character the streams lack as
// "?", control codes escaped so that they cannot act on a terminal.
std::string folder_line(const std::string& folder, const HostCharset& names,
                        const HostCharset& streams) {
  std::string line = "Folder: ";
  const std::optional<std::u32string> characters = names.characters_of(folder);
  if (!characters) return line + shown_safely(folder);
  for (char32_t character : *characters) {
    if (character < 32 || character == 127) {
      line += shown_safely(Text(1, static_cast<char>(character)));
    } else {
      line += streams.encode(character).value_or(std::string(1, kUnshownCharacter));
    }
  }
  return line;
}

}  // namespace

CheckResult check_data_set(HostFileSystem& host, const Text& entry,
                           const std::optional<std::string>& host_path, const HomeFolder& home) {
  DataSetCheck check(host, home);
  try {
    CheckReport report = check.run(entry, host_path);
    return {std::move(report), {}, check.folder()};
  } catch (const Unreadable& unreadable) {
    return {std::nullopt, unreadable.reason, {}};
  }
}

int run_check(HostFileSystem& host, const Text& entry, const HostCharset& streams,
              std::ostream& out, std::ostream& errors, bool summary_only,
              const std::optional<std::string>& host_path, const HomeFolder& home) {
  // The data path in a line is shown in the streams' character set, as a transcript shows it.
  // Control bytes of a folder's name are shown escaped, so that they cannot act on a terminal.
  auto shown = [&](const Text& line) {
    const Text safe = shown_safely(line);
    return streams.to_host(safe).value_or(safe);
  };
  CheckResult result = check_data_set(host, entry, host_path, home);
  if (!result.report) {
    errors << "vornel10: " << shown(result.failure) << '\n';
    return kCheckUnreadable;
  }
  // The folder as the host names it, which a name typed at the prompt may not spell exactly.
  if (!result.folder.empty() && !summary_only) {
    std::string folder = result.folder;
    // A host with drive letters of its own spells its folders with backslashes.
    if (host.own_drives()) std::replace(folder.begin(), folder.end(), '/', '\\');
    out << folder_line(folder, host.name_charset(), streams) << '\n';
  }
  const std::vector<Text> lines =
      summary_only ? result.report->summary_lines() : result.report->lines();
  for (const Text& line : lines) out << shown(line) << '\n';
  out.flush();
  // A report that did not reach its reader must not pass for one that says all is well.
  if (!out) {
    errors << "vornel10: the report could not be written\n";
    return kCheckUnreadable;
  }
  return result.report->exit_status();
}

int ReadOnlyHostFileSystem::open(const std::string& path, HostOpenMode mode) {
  if (mode.access != HostAccess::kRead || mode.creation != HostCreation::kOpenExisting) {
    return -EACCES;
  }
  return inner_.open(path, mode);
}

int ReadOnlyHostFileSystem::open_in(int folder, const std::string& name, HostOpenMode mode) {
  if (mode.access != HostAccess::kRead || mode.creation != HostCreation::kOpenExisting) {
    return -EACCES;
  }
  return inner_.open_in(folder, name, mode);
}

std::int64_t ReadOnlyHostFileSystem::pwrite(int /*fd*/, const char* /*bytes*/,
                                            std::size_t /*count*/, std::int64_t /*offset*/) {
  return -EBADF;  // no descriptor of this host is open for writing
}

}  // namespace vornel
