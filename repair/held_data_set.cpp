// The checks that keep a run on the data set the user named, and their plain words.
#include "repair/held_data_set.h"

#include <string>

#include "repair/data_set_files.h"
#include "repair/data_set_layout.h"
#include "repair/run_sequence.h"
#include "services/runtime/run_error.h"

namespace vornel {

namespace {

using paf::kIndividualsFile;
using paf::kNotesFile;

// The leading space lets each message join this straight onto a file name or a phrase.
Text in(const Text& folder) {
  return " in " + folder;
}

}  // namespace

// Drops one ending backslash at most: "C:\PAF\" gives "C:\PAF". A path of a single backslash stays
// whole, as the lines would otherwise name no folder at all.
Text folder_shown(const Text& data_path) {
  if (data_path.size() > 1 && data_path.back() == '\\') {
    return data_path.substr(0, data_path.size() - 1);
  }
  return data_path;
}

namespace held_words {

Text replaced_after_check(const Text& folder) {
  return "NOTES2.DAT" + in(folder) +
         " was replaced by another file after it was checked, so nothing was written. Running "
         "again is safe: it repairs the file that is there now.";
}

// others leaves out the name NOTES2.DAT itself: a file with 2 links has others = 1 and reads "1
// other name" and "that copy"; with 3 links it reads "2 other names" and "those copies".
Text other_names(const Text& folder, std::uint64_t others) {
  const std::string count = std::to_string(others);
  return "NOTES2.DAT" + in(folder) + " has " + count + " other name" + (others == 1 ? "" : "s") +
         " (a hard link, as a backup made with links has), and repairing it would change " +
         (others == 1 ? "that copy" : "those copies") +
         " too, so nothing was written. Give it a copy of its own first (copy it to a new file, "
         "then put the copy in its place) and run again.";
}

Text same_file(const Text& folder) {
  return "NOTES2.DAT and INDIV2.DAT" + in(folder) +
         " are the same file (one is a link to the other), so nothing was written.";
}

Text in_use(std::string_view file, const Text& folder) {
  return Text(file) + in(folder) +
         " is in use by another program; close it and run again. Nothing was written.";
}

// The last wording takes in whatever is neither gone nor replaced, kNone included, so the caller
// must rule out kNone first, as confirm_repair does.
Text changed_during_repair(const Text& folder, FileChange change) {
  const char* what = change == FileChange::kGone       ? "removed or renamed"
                     : change == FileChange::kReplaced ? "replaced"
                                                       : "made longer or shorter";
  return "NOTES2.DAT" + in(folder) + " was " + what +
         " by another program during the repair, so the repair is not complete. Running again "
         "is safe.";
}

Text individuals_created(const Text& folder) {
  return "INDIV2.DAT was missing" + in(folder) +
         "; it was created empty, and nothing was repaired. Copy the whole data set into the "
         "folder, not only NOTES2.DAT.";
}

Text individuals_link_dangling(const Text& folder) {
  return "INDIV2.DAT" + in(folder) +
         " is a link to a file that is not there; nothing was repaired.";
}

Text flush_unconfirmed(const Text& folder) {
  return "The repair" + in(folder) +
         " was written, but the medium could not confirm that it is on the disk (its file "
         "system offers no flush).";
}

}  // namespace held_words

// The line has to be noted first, since nothing after the raise runs.
void HeldDataSet::refuse(Text line, std::uint16_t number) {
  errors_.notes().say(std::move(line));
  raise_error(number);
}

// Must run before open_notes_file, which compares the file it opens with the identity kept here in
// checked_.
std::int32_t HeldDataSet::check_notes_file(const Text& data_path,
                                           const std::optional<std::string>& host_folder) {
  // Lines left by an earlier attempt would otherwise be shown together with this one's at the end
  // of the run.
  errors_.notes().clear();
  const Text name = data_set_file_name(data_path, paf::kNotesFileName);
  errors_.begin_statement(statement::kExistenceOpen);
  if (host_folder) {
    files_.hold_host_folder(*host_folder, data_path);
    // The lines name the folder as the data path shows it; the host's own name stands for it
    // where it can be shown.
    std::string host_name = *host_folder;
    // The shown name lacks the backslash that ends the data path, typed or not.
    if (host_name.size() > 1 && host_name.ends_with('\\')) host_name.pop_back();
    // Uses folder_shown just as the refusals do, because the host name is put in by searching each
    // line for exactly this text.
    errors_.notes().name_folder(folder_shown(data_path), std::move(host_name));
  } else {
    files_.hold_folder(name);
  }
  // Errors other than "Permission denied" pass on with the statement still kExistenceOpen, for
  // which the trap resumes whatever the error number.
  try {
    files_.open_file("I", kNotesFile, name, paf::kServicesDefaultRecordLength);
  } catch (const RunError& raised) {
    // A file that another program holds so that it cannot even be read is there, and in use:
    // the not-found screen would tell the user something false.
    if (raised.number != error::kPermissionDenied) throw;
    // Leaving the open's statement first is what keeps the trap from resuming: it would take any
    // error raised under kExistenceOpen.
    errors_.begin_statement(statement::kExistenceRest);
    refuse(held_words::in_use(paf::kNotesFileName, folder_shown(data_path)), raised.number);
  }
  // From here a failure to read the length or identity no longer counts as a failed open; only
  // "File not found" would still resume.
  errors_.begin_statement(statement::kExistenceRest);
  const std::int32_t length = files_.file_length(kNotesFile);
  // Taken while the file is open; the identity outlives the close and ties the later random open
  // to this file.
  checked_ = files_.file_identity(kNotesFile).id;
  files_.close_files({kNotesFile});
  return length;
}

void HeldDataSet::open_notes_file(const Text& data_path) {
  const Text folder = folder_shown(data_path);
  files_.open_existing_file("R", kNotesFile, data_set_file_name(data_path, paf::kNotesFileName),
                            paf::kNotesRecordLength);
  const FileIdentity notes = files_.file_identity(kNotesFile);
  // The name was free to lead elsewhere between the check's close and this open, so the identity
  // is compared before anything else.
  if (notes.id != checked_)
    refuse(held_words::replaced_after_check(folder), error::kPathFileAccessError);
  // links counts NOTES2.DAT's own name too, so 1 is the normal case.
  if (notes.links > 1) {
    refuse(held_words::other_names(folder, notes.links - 1), error::kPathFileAccessError);
  }
  try {
    (void)files_.lock_file(kNotesFile, HostLock::kExclusive);
  } catch (const RunError& raised) {
    // Keeps the number the lock raised, so the run ends with that error and the plain line only
    // explains it.
    refuse(held_words::in_use(paf::kNotesFileName, folder), raised.number);
  }
}

// Needs NOTES2.DAT still open as file 1, as its identity is read again for the comparison.
void HeldDataSet::open_individuals_file(const Text& data_path) {
  const Text folder = folder_shown(data_path);
  try {
    paf::open_individuals_file(files_, data_path);
  } catch (const RunError& raised) {
    // The file is named but cannot be made: a link that leads nowhere.
    if (raised.number == error::kFileNotFound) {
      // Noted without refuse, so that the original error goes on unchanged below.
      errors_.notes().say(held_words::individuals_link_dangling(folder));
      errors_.notes().not_a_success();
    }
    throw;
  }
  const FileIdentity individuals = files_.file_identity(kIndividualsFile);
  if (individuals.id == files_.file_identity(kNotesFile).id)
    refuse(held_words::same_file(folder), error::kPathFileAccessError);
  // Not a refusal: the run goes on with the empty file, but is marked as no success.
  if (individuals.created) {
    errors_.notes().say(held_words::individuals_created(folder));
    errors_.notes().not_a_success();
  }
  // A shared lock is enough, as the walk only reads the individual records.
  try {
    (void)files_.lock_file(kIndividualsFile, HostLock::kShared);
  } catch (const RunError& raised) {
    refuse(held_words::in_use(paf::kIndividualsFileName, folder), raised.number);
  }
}

void HeldDataSet::confirm_repair(const Text& data_path, bool flushed) {
  const Text folder = folder_shown(data_path);
  const FileChange change = files_.change_since_open(kNotesFile);
  // Tested before the flush result: a file changed by another program ends the run, whereas an
  // unconfirmed flush only adds a line.
  if (change != FileChange::kNone) {
    refuse(held_words::changed_during_repair(folder, change), error::kPathFileAccessError);
  }
  if (!flushed) errors_.notes().say(held_words::flush_unconfirmed(folder));
}

}  // namespace vornel
