// The rules, with each errno read as the tests' own list says (never as the program's table
// does, so that a wrong row there cannot move the expectation with it): a failure in the input open
// of the notes file is "not found". Later, a random open's attempts fall back to less access when
// refused for access, and make the file anew (finding it there) when it seems missing. A folder
// that cannot be listed is passed through by the name as typed, which finds only an entry spelled
// exactly so; a file not found that way is never made, and the open is refused. A folder on the
// way spelled as typed is found by opening it by that name and not listed; a failure of that
// look only sends the search to the listing. The data folder
// is held from the check on, and every folder is listed once, by the search that holds it: the
// opens in the held folder find their names in what that search read, and list nothing. Its
// close at the end cannot lose anything and is passed over; the
// notes file is never made by its random open, which finds it missing as "not found", and one
// held by another program at the input open is in use, not missing; a lock that another program
// holds (or any other refusal of a lock) stops the run, one that the file system cannot take at
// all is done without.
#include "tests/faults/fault_oracle.h"

#include <cerrno>

#include "tests/support/fault_injecting_host.h"
#include "tests/support/host_refusals.h"

namespace vornel::testing {

namespace {

bool is_access_refusal(Refusal refusal) {
  return refusal == Refusal::kAccessDenied || refusal == Refusal::kSharingViolation;
}

// The attempt of a random open that the call belongs to: the open itself, or the status call
// right after it that tests what was opened. Its position, or the log's size when none.
std::size_t open_attempt_of(const std::vector<LoggedCall>& log, std::size_t at) {
  const LoggedCall& call = log[at];
  if (call.kind == HostCall::kOpen) return at;
  if (call.kind == HostCall::kStatus && at > 0 && log[at - 1].kind == HostCall::kOpen) {
    return at - 1;
  }
  return log.size();
}

// Whether a listing refused for access is got round by the name as typed.
bool got_round(const LoggedCall& listing, int error, const Naming& naming) {
  if (expected_refusal_on_open(error) != Refusal::kAccessDenied) return false;
  return listing.path == naming.data_folder ? naming.files_typed_as_named
                                            : naming.folder_typed_as_named;
}

// Whether the call is part of looking for a folder on the way by its spelling rather than in
// a listing: an open of a folder that is not the one held (the held one is the data folder,
// and its descriptor is kept rather than closed straight away), or the close right after it.
// Such a look that fails, whatever the error, only sends the search to the folder's listing,
// which finds the same entry.
bool is_spelling_probe(const std::vector<LoggedCall>& log, std::size_t at, const Naming& naming) {
  auto probe_open = [&](std::size_t i) {
    if (log[i].kind != HostCall::kOpenFolder) return false;
    if (log[i].path != naming.data_folder) return true;
    return i + 1 < log.size() && log[i + 1].kind == HostCall::kClose &&
           log[i + 1].path == log[i].path;
  };
  if (probe_open(at)) return true;
  return log[at].kind == HostCall::kClose && at > 0 && probe_open(at - 1) &&
         log[at - 1].path == log[at].path;
}

bool names_notes_file(const LoggedCall& call) {
  std::string upper;
  for (char c : call.path) upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return upper.ends_with("NOTES2.DAT");
}

Expected after_hand_over(const std::vector<LoggedCall>& log, const PlannedFault& fault) {
  const LoggedCall& call = log[fault.at];
  // A short transfer goes on with the rest of the record.
  if (fault.error == 0) return Expected::kAsClean;
  if (call.kind == HostCall::kClose && !call.path.empty()) return Expected::kAsClean;
  if (call.kind == HostCall::kLock) {
    // A file system without locks is used without them; anything else stops the run.
    const bool no_locks = fault.error == ENOLCK || fault.error == EINVAL ||
                          fault.error == ENOTSUP || fault.error == EOPNOTSUPP ||
                          fault.error == ENOSYS;
    return no_locks ? Expected::kAsClean : Expected::kNoResume;
  }
  // A flush refused is a write refused, after every block is written; a file system that has
  // no flush (EINVAL) refuses nothing.
  if (call.kind == HostCall::kSyncData) {
    return fault.error == EINVAL ? Expected::kAsClean : Expected::kNoResume;
  }
  Refusal refusal = expected_refusal_on_open(fault.error);
  // Every open after the hand-over is made in the held folder, by the listings read before it:
  // it lists no folder.
  std::size_t attempt = open_attempt_of(log, fault.at);
  if (attempt == log.size()) return Expected::kNoResume;
  if (refusal == Refusal::kFileMissing) {
    return names_notes_file(log[attempt]) ? Expected::kNotFoundThenClean : Expected::kAsClean;
  }
  // The clean run went on past an attempt that is not followed by its status call.
  bool opened_in_clean_run = attempt + 1 < log.size() && log[attempt + 1].kind == HostCall::kStatus;
  if (is_access_refusal(refusal) && !opened_in_clean_run) return Expected::kAsClean;
  // Refused for good, or opened with less access than the clean run, which its first transfer
  // then meets.
  return Expected::kNoResume;
}

}  // namespace

bool in_input_open(const std::vector<LoggedCall>& clean_log, std::size_t at) {
  for (std::size_t i = 0; i < at; ++i) {
    if (clean_log[i].kind == HostCall::kStatus) return false;
  }
  return true;
}

Expected expected_outcome(const std::vector<LoggedCall>& clean_log, const PlannedFault& fault,
                          const Naming& naming) {
  if (!in_input_open(clean_log, fault.at)) return after_hand_over(clean_log, fault);
  const LoggedCall& call = clean_log[fault.at];
  if (call.kind == HostCall::kListDirectory && got_round(call, fault.error, naming)) {
    return Expected::kAsClean;
  }
  if (is_spelling_probe(clean_log, fault.at, naming)) return Expected::kAsClean;
  bool in_held_folder = false;
  for (std::size_t i = 0; i < fault.at; ++i) {
    in_held_folder = in_held_folder || (clean_log[i].kind == HostCall::kOpenFolder &&
                                        !is_spelling_probe(clean_log, i, naming));
  }
  // The data folder is listed while the name of the notes file is searched, before the folder
  // is held. A listing that fails is not kept: the input open in the held folder lists it
  // again, so a failure of that listing alone is got round.
  if (call.kind == HostCall::kListDirectory && call.path == naming.data_folder) {
    return Expected::kAsClean;
  }
  // A notes file that another program holds is in use, not missing: the run stops there. That
  // is any call of the input open in the held folder (the open, its status).
  const bool of_the_open = call.kind == HostCall::kOpen || call.kind == HostCall::kStatus;
  if (in_held_folder && of_the_open &&
      expected_refusal_on_open(fault.error) == Refusal::kSharingViolation) {
    return Expected::kNoResume;
  }
  return Expected::kNotFoundThenClean;
}

}  // namespace vornel::testing
