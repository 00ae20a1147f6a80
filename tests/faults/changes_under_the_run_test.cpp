// Other programs at work on the data set while a run holds it, each change made at a chosen
// host call of a whole run over real files: the folder renamed and another put in its place
// between the check and the open, NOTES2.DAT replaced by a link to another data set's file or
// removed there, NOTES2.DAT renamed away or shortened during the pass, and another program
// trying to lock the files the pass holds; and a file system without a flush. The run must repair
// only the file the check saw, or stop before it writes, and never call a repair done that another
// program changed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/faults/whole_run.h"
#include "tools/dataset/expected_repair.h"
#include "tools/dataset/files.h"

namespace vornel::testing {
namespace {

namespace fs = std::filesystem;

// Acts once, just before the first call that the test picks is made.
CallHook once(std::function<bool(const LoggedCall&)> picks, std::function<void()> act) {
  auto done = std::make_shared<bool>(false);
  return [=](const LoggedCall& call) {
    if (*done || !picks(call)) return;
    *done = true;
    act();
  };
}

bool random_open_of_notes(const LoggedCall& call) {
  return call.kind == HostCall::kOpen && call.mode.access == HostAccess::kReadWrite &&
         call.path.ends_with("NOTES2.DAT");
}

// The nth write of the pass.
std::function<bool(const LoggedCall&)> write_number(int nth) {
  return
      [nth](const LoggedCall& call) { return call.kind == HostCall::kPwrite && call.nth == nth; };
}

bool any_write(const std::vector<LoggedCall>& log) {
  for (const LoggedCall& call : log) {
    if (call.kind == HostCall::kPwrite) return true;
  }
  return false;
}

bool says(const RunRecord& run, const std::string& words) {
  for (const Text& line : run.notes) {
    if (line.find(words) != std::string::npos) return true;
  }
  return false;
}

// Another data set of its own, to be put where the run's one was.
dataset::DataSet other_set() {
  dataset::GenerateOptions options;
  options.seed = 77;
  options.individuals = 20;
  options.stray_percent = 100;
  return dataset::generate(options).set;
}

class ChangesUnderTheRun : public ::testing::Test {
 protected:
  const dataset::Generated data_ = small_set();
  const dataset::RepairResult repaired_ = dataset::expected_repair(data_.set);
  WholeRun whole_;
  const fs::path folder_ = whole_.data_folder();
  const fs::path root_ = folder_.parent_path();
};

TEST_F(ChangesUnderTheRun, AFolderRenamedAfterTheCheckIsRepairedWhereItWentAndTheNewOneLeft) {
  const dataset::DataSet other = other_set();
  RunRecord run = whole_.run(data_.set, {}, once(random_open_of_notes, [&] {
                               fs::rename(folder_, root_ / "PAF.MOVED");
                               dataset::write_data_set(folder_, other);
                             }));

  EXPECT_EQ(run.outcome.exit_status, 0) << run.transcript;
  EXPECT_NE(run.transcript.find("**** ALL DONE ****"), std::string::npos);
  EXPECT_EQ(dataset::read_file(root_ / "PAF.MOVED" / "NOTES2.DAT"), repaired_.notes);
  EXPECT_EQ(dataset::read_file(root_ / "PAF.MOVED" / "INDIV2.DAT"), data_.set.individuals);
  EXPECT_EQ(run.after.notes, other.notes) << "the folder put in its place was written";
  EXPECT_EQ(run.after.individuals, other.individuals);
}

TEST_F(ChangesUnderTheRun, NotesReplacedByALinkToAnotherSetAfterTheCheckStopsBeforeAnyWrite) {
  const dataset::DataSet other = other_set();
  RunRecord run = whole_.run(data_.set, {}, once(random_open_of_notes, [&] {
                               dataset::write_data_set(root_ / "OTHER", other);
                               fs::remove(folder_ / "NOTES2.DAT");
                               fs::create_symlink("../OTHER/NOTES2.DAT", folder_ / "NOTES2.DAT");
                             }));

  EXPECT_EQ(run.outcome.exit_status, 1);
  EXPECT_TRUE(ends_with_no_resume(run.transcript)) << run.transcript;
  EXPECT_TRUE(says(run, "was replaced by another file after it was checked"));
  EXPECT_FALSE(any_write(run.log));
  EXPECT_EQ(dataset::read_file(root_ / "OTHER" / "NOTES2.DAT"), other.notes);
}

TEST_F(ChangesUnderTheRun, NotesRemovedAfterTheCheckIsNotFoundAndNeverMade) {
  RunRecord run = whole_.run(
      data_.set, {}, once(random_open_of_notes, [&] { fs::remove(folder_ / "NOTES2.DAT"); }));

  EXPECT_NE(run.transcript.find(kEntered + kNotFound), std::string::npos) << run.transcript;
  EXPECT_NE(run.outcome.exit_status, 0);
  EXPECT_FALSE(fs::exists(folder_ / "NOTES2.DAT")) << "an empty NOTES2.DAT was made";
  EXPECT_FALSE(any_write(run.log));
}

TEST_F(ChangesUnderTheRun, NotesRenamedAwayDuringThePassIsNotCalledRepaired) {
  RunRecord run = whole_.run(data_.set, {}, once(write_number(2), [&] {
                               fs::rename(folder_ / "NOTES2.DAT", folder_ / "NOTES2.OLD");
                               dataset::write_file(folder_ / "NOTES2.DAT", data_.set.notes);
                             }));

  EXPECT_EQ(run.outcome.exit_status, 1);
  EXPECT_TRUE(ends_with_no_resume(run.transcript)) << run.transcript;
  EXPECT_EQ(run.transcript.find("**** ALL DONE ****"), std::string::npos);
  EXPECT_TRUE(says(run, "was replaced by another program during the repair"));
  EXPECT_TRUE(says(run, "Running again is safe"));
  EXPECT_EQ(run.after.notes, data_.set.notes) << "the file put in its place was written";
}

TEST_F(ChangesUnderTheRun, NotesShortenedDuringThePassIsNotCalledRepaired) {
  RunRecord run = whole_.run(data_.set, {}, once(write_number(2), [&] {
                               fs::resize_file(folder_ / "NOTES2.DAT", 2 * dataset::kBlockSize);
                             }));

  EXPECT_EQ(run.outcome.exit_status, 1);
  EXPECT_TRUE(ends_with_no_resume(run.transcript)) << run.transcript;
  EXPECT_TRUE(says(run, "was made longer or shorter by another program during the repair"));
}

// An open file description lock of another program, taken on a descriptor of its own.
int try_lock(const fs::path& file, short type) {
  int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return errno;
  struct flock whole {};
  whole.l_type = type;
  whole.l_whence = SEEK_SET;
  int result = ::fcntl(fd, F_OFD_SETLK, &whole) == 0 ? 0 : errno;
  ::close(fd);
  return result;
}

TEST_F(ChangesUnderTheRun, DuringThePassNoOtherProgramCanLockNotesOrWriteLockIndividuals) {
  int notes_write = 0;
  int notes_read = 0;
  int individuals_write = 0;
  int individuals_read = -1;
  RunRecord run = whole_.run(data_.set, {}, once(write_number(1), [&] {
                               notes_write = try_lock(folder_ / "NOTES2.DAT", F_WRLCK);
                               notes_read = try_lock(folder_ / "NOTES2.DAT", F_RDLCK);
                               individuals_write = try_lock(folder_ / "INDIV2.DAT", F_WRLCK);
                               individuals_read = try_lock(folder_ / "INDIV2.DAT", F_RDLCK);
                             }));

  EXPECT_EQ(run.outcome.exit_status, 0) << run.transcript;
  EXPECT_EQ(notes_write, EAGAIN);
  EXPECT_EQ(notes_read, EAGAIN);
  EXPECT_EQ(individuals_write, EAGAIN);
  EXPECT_EQ(individuals_read, 0);
  EXPECT_EQ(try_lock(folder_ / "NOTES2.DAT", F_WRLCK), 0) << "the lock outlived the run";
  EXPECT_EQ(run.after.notes, repaired_.notes);
}

// A file system that has no flush to offer (fdatasync gives EINVAL) has not failed a write: the
// repair is done, and the plain words say the medium could not confirm it.
TEST_F(ChangesUnderTheRun, AFlushTheFileSystemCannotDoIsNoFailedWrite) {
  RunRecord run = whole_.run(data_.set, [](FaultInjectingHostFileSystem& host) {
    host.fail(HostCall::kSyncData, 1, EINVAL);
  });

  EXPECT_EQ(run.outcome.exit_status, 0) << run.transcript;
  EXPECT_NE(run.transcript.find("**** ALL DONE ****"), std::string::npos);
  EXPECT_TRUE(says(run, "the medium could not confirm that it is on the disk"));
  EXPECT_EQ(run.after.notes, repaired_.notes);
}

}  // namespace
}  // namespace vornel::testing
