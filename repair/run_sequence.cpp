// The run sequence and the loop that hands raised errors to the error trap.
#include "repair/run_sequence.h"

#include "repair/data_set_files.h"
#include "repair/data_set_layout.h"
#include "repair/held_data_set.h"
#include "repair/reading_probe.h"
#include "repair/run_summary.h"
#include "repair/screen_texts.h"
#include "services/runtime/run_error.h"

namespace vornel {

bool trap_resumes(std::uint32_t failure_statement, std::uint16_t error_number) {
  // Both tests are always made; neither depends on the other.
  bool in_existence_open = failure_statement == std::uint32_t{statement::kExistenceOpen};
  bool file_not_found = error_number == error::kFileNotFound;
  return in_existence_open || file_not_found;
}

void run_trap_handler(ErrorState& errors) {
  errors.begin_statement(statement::kTrapHandler);
  if (trap_resumes(errors.error_statement_number(), errors.error_number())) {
    errors.resume();
    return;
  }
  end_of_handler(errors);
}

namespace {

using paf::kNotesFile;

// Where the run goes on after the trap has taken an error and resumed, or at the start.
enum class EntryPoint { kPathPrompt, kNotFoundScreen };

class RunSequence {
 public:
  RunSequence(Console& console, RecordFiles& files, ErrorState& errors,
              const std::optional<GivenPath>& given_path, const HomeFolder& home)
      : console_(console), files_(files), errors_(errors), given_path_(given_path), home_(home) {}

  void run() {
    show_banner();
    errors_.begin_statement(statement::kBannerKey);
    (void)console_.wait_key();
    errors_.arm_trap();
    EntryPoint entry = EntryPoint::kPathPrompt;
    for (;;) {
      try {
        run_from(entry);
      } catch (const RunError& raised) {
        // Not taken (the handler is running already): the run ends with this error's report.
        if (!errors_.offer_to_trap(raised.number)) throw;
        run_trap_handler(errors_);
        entry = EntryPoint::kNotFoundScreen;
      }
    }
  }

 private:
  void show_banner() {
    errors_.begin_statement(statement::kBanner);
    console_.clear_screen();
    for (const screen::PlacedText& line : screen::kBanner) {
      if (line.row != 0) console_.position_cursor(line.row, line.column);
      console_.print_text_with_line_end(Text{line.text});
    }
  }

  // Never returns: the repair pass and the choice Q both end the run.
  [[noreturn]] void run_from(EntryPoint entry) {
    if (entry == EntryPoint::kNotFoundScreen) {
      // A file not found after the hand-over (INDIV2.DAT could not be made) leaves the notes
      // file open; the choice R could then never open it again.
      errors_.begin_statement(statement::kNotFoundScreen);
      files_.close_files({});
      not_found_and_choice();
    }
    for (;;) {
      ask_data_path();
      if (notes_file_passes_check()) run_repair_pass(console_, files_, errors_, used_path_);
      not_found_and_choice();
    }
  }

  void ask_data_path() {
    errors_.begin_statement(statement::kPathPrompt);
    console_.clear_screen();
    Text entry;
    // The given path fills the first prompt only; after R the prompt starts empty.
    try {
      console_.read_line(Text{screen::kPathPrompt}, entry,
                         given_path_ ? std::optional{given_path_->entry} : std::nullopt);
    } catch (const BreakTyped&) {
      errors_.notes().say(summary::break_at_prompt());
      throw;
    }
    // Taken unchanged, the given path is the host's own, which the entry may not spell.
    host_path_ = host_path_for_entry(given_path_, entry);
    if (given_path_) names_ = given_path_->names;
    given_path_.reset();
    entry_ = entry;
    data_path_ = normalise_data_path(entry);
  }

  // NOTES2.DAT must open for input and hold more than one byte, in the path as typed or else in
  // one of its readings as users paste paths (reading_probe.h). When it does, it is left open as
  // file 1 for random access with 256-byte records, in the folder the check found and holds from
  // now on; otherwise no file is left open. A failure of the path as typed goes on to the trap
  // when no reading holds the notes file either.
  bool notes_file_passes_check() {
    used_path_ = data_path_;
    HeldDataSet held(files_, errors_);
    bool passes = false;
    try {
      passes = passes_existence_check(held.check_notes_file(data_path_, host_path_));
    } catch (const RunError&) {
      if (!take_another_reading(held)) throw;
      passes = true;
    }
    if (!passes && !take_another_reading(held)) {
      files_.release_folder();
      return false;
    }
    held.open_notes_file(used_path_);
    return true;
  }

  bool take_another_reading(HeldDataSet& held) {
    std::optional<Text> reading =
        host_path_
            ? data_path_of_another_host_reading(held, files_, errors_, *host_path_, names_, home_)
            : data_path_of_another_reading(held, files_, errors_, entry_, home_);
    if (reading) used_path_ = *reading;
    return reading.has_value();
  }

  // The not-found screen, printed from wherever the cursor stands, and the choice after it:
  // returns on R (enter the path again), ends the run on Q, and keeps waiting on any other key.
  void not_found_and_choice() {
    errors_.begin_statement(statement::kNotFoundScreen);
    console_.print_text_with_line_end("");
    console_.print_text(Text{screen::kNotFound});
    console_.print_text_with_line_end(data_path_);
    console_.print_text_with_line_end("");
    console_.print_text_with_line_end(Text{screen::kReenterOrQuit});
    errors_.begin_statement(statement::kNotFoundChoice);
    for (;;) {
      const Text key = upper_case(console_.wait_key());
      if (key == "R") return;
      if (key == "Q") {
        errors_.notes().say(summary::quit());
        end_run();
      }
    }
  }

  Console& console_;
  RecordFiles& files_;
  ErrorState& errors_;
  std::optional<GivenPath> given_path_;
  HomeFolder home_;
  std::optional<std::string> host_path_;  // the given host path, when the entry stands for it
  HostCharset names_ = HostCharset::code_page_bytes();  // the set of the host path's bytes
  Text entry_;                                          // as typed
  Text data_path_;  // as typed, with its backslash: the screens show it
  Text used_path_;  // the data path of the folder repaired: as typed or a reading of it
};

}  // namespace

void run_notes_repair(Console& console, RecordFiles& files, ErrorState& errors,
                      const std::optional<GivenPath>& given_path, const HomeFolder& home) {
  RunSequence(console, files, errors, given_path, home).run();
}

}  // namespace vornel
