// Real faults made on the host, no seam: the real program with redirected streams against a
// file size limit, a full file system (a small tmpfs in a mount namespace of its own), a
// read-only data set and folders it may only search as an unprivileged user, a notes file that
// is a directory and a drive that is not there. Cases that need root or mounts skip cleanly.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/program_process.h"
#include "tests/faults/whole_run.h"
#include "tests/repair/case_name.h"
#include "tests/support/report_text.h"
#include "tools/dataset/expected_repair.h"
#include "tools/dataset/files.h"
#include "tools/dataset/generate.h"

namespace vornel::testing {
namespace {

namespace fs = std::filesystem;
using dataset::Bytes;

const std::vector<std::string> kAsNobody = {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup",
                                            "--clear-groups"};

enum class Ending { kAllDone, kNoResume, kNotFound };

// The transcript's end for each ending, for a data path typed as `typed`.
void expect_ending(const ProcessEnd& end, Ending ending, const std::string& typed) {
  switch (ending) {
    case Ending::kAllDone:
      EXPECT_EQ(end.status, 0);
      EXPECT_TRUE(end.output.ends_with("**** ALL DONE ****\r\n")) << end.output;
      return;
    case Ending::kNoResume:
      EXPECT_EQ(end.status, 1);
      EXPECT_TRUE(ends_with_no_resume_report(end.output)) << end.output;
      return;
    case Ending::kNotFound:
      EXPECT_EQ(end.status, 0);
      EXPECT_TRUE(end.output.ends_with("\r\nNOTES2.DAT not found in " + typed +
                                       "\\\r\n\r\nPress <R>enter or <Q>uit \r\n"))
          << end.output;
      return;
  }
}

std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A fresh folder that every user may reach, holding a data folder PAF.
class Scratch {
 public:
  Scratch() {
    fs::permissions(root_.path(), fs::perms(0755));
    fs::create_directory(data());
  }
  fs::path root() const { return root_.path(); }
  fs::path data() const { return root_.path() / "PAF"; }
  std::string typed() const { return data().string(); }

 private:
  TempFolder root_;
};

dataset::Generated forty_individuals() {
  dataset::GenerateOptions options;
  options.seed = 3;
  options.individuals = 40;
  options.without_notes_percent = 0;
  return dataset::generate(options);
}

// NOTES2.DAT as a run leaves it when its writes stop at the first record at or beyond the
// limit: the records a whole repair writes before that one are repaired.
Bytes repaired_below(const Bytes& before, const Bytes& repaired, const std::vector<int>& order,
                     std::size_t limit) {
  Bytes notes = before;
  for (int record : order) {
    std::size_t start = static_cast<std::size_t>(record - 1) * dataset::kBlockSize;
    if (start >= limit) break;
    std::copy_n(repaired.begin() + static_cast<std::ptrdiff_t>(start), dataset::kBlockSize,
                notes.begin() + static_cast<std::ptrdiff_t>(start));
  }
  return notes;
}

// A file size limit of the child: writes at or beyond it fail with EFBIG ("Disk full"), and
// the run ends with "No RESUME"; every write below it stays. The limit lies well past what the
// transcript needs.
class FileSizeLimit : public ::testing::TestWithParam<std::size_t> {};

TEST_P(FileSizeLimit, StopsTheRepairAtTheFirstWriteBeyondIt) {
  const dataset::Generated data = forty_individuals();
  const dataset::RepairResult model = dataset::expected_repair(data.set);
  const std::vector<int> order = written_records(WholeRun().run(data.set).log);
  ASSERT_GT(data.set.notes.size(), GetParam() + dataset::kBlockSize);
  Scratch scratch;
  dataset::write_data_set(scratch.data(), data.set);
  ProcessOptions options;
  options.prefix = {"/usr/bin/prlimit", "--fsize=" + std::to_string(GetParam())};
  ProcessEnd end = run_program("\n" + scratch.typed() + "\n", options);
  expect_ending(end, Ending::kNoResume, scratch.typed());
  EXPECT_EQ(dataset::read_file(scratch.data() / "NOTES2.DAT"),
            repaired_below(data.set.notes, model.notes, order, GetParam()));
  EXPECT_EQ(dataset::read_file(scratch.data() / "INDIV2.DAT"), data.set.individuals);
}

INSTANTIATE_TEST_SUITE_P(Limits, FileSizeLimit, ::testing::Values(8192, 16384),
                         [](const ::testing::TestParamInfo<std::size_t>& case_info) {
                           return "At" + std::to_string(case_info.param);
                         });

// Runs a shell script as root in a mount namespace of its own; true when tmpfs mounts work.
bool tmpfs_mounts_work() {
  if (geteuid() != 0) return false;
  Scratch probe;
  std::string command =
      "unshare -m sh -c 'mount -t tmpfs tmpfs " + probe.typed() + "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// The script that mounts a small tmpfs on the data folder, copies the files kept in the
// scratch folder's SAVED into it, fills what room is left, runs the program ("$1", appended by
// the process runner) and copies what it left back to SAVED before the mount goes away.
std::vector<std::string> in_full_tmpfs(const Scratch& scratch, const std::string& mount_options) {
  const std::string data = scratch.typed();
  const std::string saved = (scratch.root() / "SAVED").string();
  const std::string script = "mount -t tmpfs -o " + mount_options + " tmpfs " + data +
                             " || exit 99\n" + "cp --sparse=always " + saved + "/* " + data +
                             "/ || exit 99\n" + "dd if=/dev/zero of=" + data +
                             "/FILL bs=4096 2>/dev/null\n" + "\"$1\"; status=$?\n" + "rm -f " +
                             saved + "/*; cp --sparse=always " + data + "/* " + saved + "/\n" +
                             "exit $status\n";
  return {"/usr/bin/unshare", "-m", "/bin/sh", "-c", script, "sh"};
}

// A notes file with a hole: RIN 1's block lies before it, RIN 2's in it (all zero, a mark at
// its start) and RIN 3's after it. Writing into the hole needs a page the full tmpfs has not got.
dataset::DataSet set_with_a_hole() {
  dataset::DataSet set = dataset::blank_data_set(3, 40);
  dataset::set_notes_pointer(set, 1, 3);
  dataset::set_block(set, 3, 0, std::string_view{"first\0\0\0stray", 13});
  dataset::set_notes_pointer(set, 2, 20);  // bytes 5120 to 5375: the second page
  dataset::set_notes_pointer(set, 3, 36);
  dataset::set_block(set, 36, 0, std::string_view{"third\0\0\0stray", 13});
  return set;
}

TEST(FullFileSystem, AWriteThatNeedsRoomEndsWithNoResumeAndEarlierWritesStay) {
  if (!tmpfs_mounts_work()) GTEST_SKIP() << "needs root and tmpfs mounts in a namespace";
  Scratch scratch;
  const dataset::DataSet before = set_with_a_hole();
  dataset::write_data_set(scratch.root() / "SAVED", before);
  ProcessOptions options;
  options.prefix = in_full_tmpfs(scratch, "size=64k");
  ProcessEnd end = run_program("\n" + scratch.typed() + "\n", options);
  ASSERT_NE(end.status, 99) << "the tmpfs could not be set up";
  expect_ending(end, Ending::kNoResume, scratch.typed());
  EXPECT_NE(end.output.find("Checking Notes for RIN#  \r\n 1 \r\n\r\nNo RESUME"), std::string::npos)
      << end.output;
  // The plain words: what stopped it, what was mended before, and what to do.
  EXPECT_NE(end.errors.find("vornel10: The disk holding " + scratch.typed() +
                            " is full (error 61 \"Disk full\") at RIN 2. Before it, stray bytes "
                            "were cleared behind the end of 1 note (1 block of NOTES2.DAT, each "
                            "written whole). Make room on it, then run again: running again is "
                            "safe."),
            std::string::npos)
      << end.errors;
  dataset::DataSet expected = before;
  dataset::set_block(expected, 3, 0, std::string_view{"first"});
  EXPECT_EQ(dataset::read_file(scratch.root() / "SAVED" / "NOTES2.DAT"), expected.notes);
  EXPECT_EQ(dataset::read_file(scratch.root() / "SAVED" / "INDIV2.DAT"), before.individuals);
}

TEST(FullFileSystem, NoRoomToMakeAMissingIndividualsFile) {
  if (!tmpfs_mounts_work()) GTEST_SKIP() << "needs root and tmpfs mounts in a namespace";
  Scratch scratch;
  const dataset::Generated data = forty_individuals();
  fs::create_directory(scratch.root() / "SAVED");
  dataset::write_file(scratch.root() / "SAVED" / "NOTES2.DAT", data.set.notes);
  ProcessOptions options;
  // Three inodes: the mount's root, NOTES2.DAT and the filler.
  options.prefix = in_full_tmpfs(scratch, "size=256k,nr_inodes=3");
  ProcessEnd end = run_program("\n" + scratch.typed() + "\n", options);
  ASSERT_NE(end.status, 99) << "the tmpfs could not be set up";
  expect_ending(end, Ending::kNoResume, scratch.typed());
  EXPECT_EQ(names_in(scratch.root() / "SAVED"), (std::vector<std::string>{"FILL", "NOTES2.DAT"}));
  EXPECT_EQ(dataset::read_file(scratch.root() / "SAVED" / "NOTES2.DAT"), data.set.notes);
}

// As an unprivileged user, on a copy of the program in a folder that user can reach.
struct UnprivilegedCase {
  const char* name;
  bool lower_case_names;
  bool with_individuals;
  bool owned_by_the_user;  // else the files are root's, mode 0444
  fs::perms folder_mode;
  Ending ending;
  bool repaired;
  friend void PrintTo(const UnprivilegedCase& c, std::ostream* os) { *os << c.name; }
};

class Unprivileged : public ::testing::TestWithParam<UnprivilegedCase> {};

TEST_P(Unprivileged, EndsAsTheRulesSayAndWritesOnlyWhereItMay) {
  const UnprivilegedCase& c = GetParam();
  if (geteuid() != 0 || access(kAsNobody[0].c_str(), X_OK) != 0) {
    GTEST_SKIP() << "needs root and setpriv to run as another user";
  }
  Scratch scratch;
  const fs::path copy = scratch.root() / "vornel10";
  fs::copy_file(program_path(), copy);
  const dataset::Generated data = forty_individuals();
  const std::string notes_name = c.lower_case_names ? "notes2.dat" : "NOTES2.DAT";
  const std::string individuals_name = c.lower_case_names ? "indiv2.dat" : "INDIV2.DAT";
  dataset::write_file(scratch.data() / notes_name, data.set.notes);
  if (c.with_individuals)
    dataset::write_file(scratch.data() / individuals_name, data.set.individuals);
  for (const auto& entry : fs::directory_iterator(scratch.data())) {
    if (c.owned_by_the_user) {
      ASSERT_EQ(chown(entry.path().c_str(), 65534, 65534), 0);
    } else {
      fs::permissions(entry.path(), fs::perms(0444));
    }
  }
  const std::vector<std::string> names = names_in(scratch.data());
  fs::permissions(scratch.data(), c.folder_mode);
  ProcessOptions options;
  options.prefix = kAsNobody;
  options.prefix.insert(options.prefix.end(), {"/bin/sh", "-c", "exec " + copy.string()});
  ProcessEnd end = run_program("\n" + scratch.typed() + "\nq", options);
  fs::permissions(scratch.data(), fs::perms(0755));
  ASSERT_NE(end.status, 127) << "the program cannot be reached as nobody";
  expect_ending(end, c.ending, scratch.typed());
  EXPECT_EQ(names_in(scratch.data()), names) << "a file was made or removed";
  EXPECT_EQ(dataset::read_file(scratch.data() / notes_name),
            c.repaired ? dataset::expected_repair(data.set).notes : data.set.notes);
}

constexpr fs::perms kReadOnly = fs::perms(0555);
constexpr fs::perms kSearchOnly = fs::perms(0711);

INSTANTIATE_TEST_SUITE_P(
    Cases, Unprivileged,
    ::testing::Values(UnprivilegedCase{"ReadOnlyDataSet", false, true, false, kReadOnly,
                                       Ending::kNoResume, false},
                      UnprivilegedCase{"ReadOnlyFolderWithoutIndividuals", false, false, false,
                                       kReadOnly, Ending::kNoResume, false},
                      UnprivilegedCase{"SearchOnlyFolder", false, true, true, kSearchOnly,
                                       Ending::kAllDone, true},
                      UnprivilegedCase{"SearchOnlyFolderLowerCaseNames", true, true, true,
                                       kSearchOnly, Ending::kNotFound, false}),
    CaseName{});

// Paths that lead to the not-found screen on the real host.
struct NotFoundCase {
  const char* name;
  std::function<std::string(const Scratch&)> prepare;  // lays out the folder, gives the path
  std::function<std::vector<std::string>(const Scratch&)> prefix;
  friend void PrintTo(const NotFoundCase& c, std::ostream* os) { *os << c.name; }
};

class NotFound : public ::testing::TestWithParam<NotFoundCase> {};

TEST_P(NotFound, ShowsTheNotFoundScreenAndChangesNothing) {
  const NotFoundCase& c = GetParam();
  Scratch scratch;
  const std::string typed = c.prepare(scratch);
  const std::vector<std::string> names = names_in(scratch.data());
  ProcessOptions options;
  options.prefix = c.prefix(scratch);
  ProcessEnd end = run_program("\n" + typed + "\nq", options);
  expect_ending(end, Ending::kNotFound, typed);
  EXPECT_EQ(names_in(scratch.data()), names);
}

std::string notes_file_a_directory(const Scratch& scratch) {
  fs::create_directory(scratch.data() / "NOTES2.DAT");
  dataset::write_file(scratch.data() / "INDIV2.DAT", forty_individuals().set.individuals);
  return scratch.typed();
}

std::string data_set_in_place(const Scratch& scratch) {
  dataset::write_data_set(scratch.data(), forty_individuals().set);
  return scratch.typed();
}

std::vector<std::string> drives(const std::string& mappings) {
  if (mappings.empty()) return {"/usr/bin/env", "-u", "VORNEL_DRIVES"};
  return {"/usr/bin/env", "VORNEL_DRIVES=" + mappings};
}

INSTANTIATE_TEST_SUITE_P(Cases, NotFound,
                         ::testing::Values(NotFoundCase{"NotesFileIsADirectory",
                                                        notes_file_a_directory,
                                                        [](const Scratch&) { return drives(""); }},
                                           NotFoundCase{"DriveNotThere",
                                                        [](const Scratch& s) {
                                                          (void)data_set_in_place(s);
                                                          return std::string("Q:\\PAF");
                                                        },
                                                        [](const Scratch&) { return drives(""); }},
                                           NotFoundCase{"DriveOnAFolderThatIsGone",
                                                        [](const Scratch& s) {
                                                          (void)data_set_in_place(s);
                                                          return std::string("Q:\\PAF");
                                                        },
                                                        [](const Scratch& s) {
                                                          return drives(
                                                              "Q=" + (s.root() / "GONE").string());
                                                        }}),
                         CaseName{});

}  // namespace
}  // namespace vornel::testing
