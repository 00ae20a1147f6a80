// The real program refuses to repair a NOTES2.DAT that would change more than the data set the
// user named, or that another program holds: a notes file with other names (hard links), one
// that is INDIV2.DAT under another name, files locked by another program; and it does not call
// a run a success that repaired nothing (INDIV2.DAT missing, or a link that leads nowhere).
// Each case runs on redirected input and compares every file of the folder before and after;
// the plain line comes on standard error. One case runs on a terminal in tmux, where the line
// follows the last screen.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/program_process.h"
#include "tests/files/temp_folder.h"
#include "tests/repair/case_name.h"
#include "tests/support/watched_run.h"
#include "tests/terminal/tmux/tmux_session.h"
#include "tools/dataset/files.h"
#include "tools/dataset/generate.h"

namespace vornel::testing {
namespace {

namespace fs = std::filesystem;
using dataset::Bytes;
using testing_files::TempFolder;

// Every file of the folder tree, by its path below the root.
std::map<std::string, Bytes> read_tree(const fs::path& root) {
  std::map<std::string, Bytes> tree;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) {
      tree[fs::relative(entry.path(), root).string()] = dataset::read_file(entry.path());
    }
  }
  return tree;
}

// A data set with stray bytes in every chain's last block, so a repair would change its notes.
dataset::DataSet stray_set() {
  dataset::GenerateOptions options;
  options.seed = 5;
  options.individuals = 12;
  options.stray_percent = 100;
  return dataset::generate(options).set;
}

void write_set(const fs::path& folder, const dataset::DataSet& set) {
  fs::create_directories(folder);
  dataset::write_file(folder / "NOTES2.DAT", set.notes);
  dataset::write_file(folder / "INDIV2.DAT", set.individuals);
}

// A lock that this test process holds on a file while the program runs, as another program
// would: a record lock on the whole file, of the kind that lasts while this descriptor is open
// (a plain POSIX lock would go at the first close of any descriptor of the file here, such as
// the reading of the folder before the run).
class HeldLock {
 public:
  HeldLock(const fs::path& file, short type) : fd_(::open(file.c_str(), O_RDWR | O_CLOEXEC)) {
    struct flock whole {};
    whole.l_type = type;
    whole.l_whence = SEEK_SET;
    locked_ = fd_ >= 0 && ::fcntl(fd_, F_OFD_SETLK, &whole) == 0;
  }
  ~HeldLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  [[nodiscard]] bool locked() const { return locked_; }

 private:
  int fd_;
  bool locked_ = false;
};

struct HeldCase {
  const char* name;
  friend void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }
  // Makes the data set in root/paf (and anything beside it); locks taken go into held.
  std::function<void(const fs::path& root, std::vector<std::unique_ptr<HeldLock>>& held)> prepare;
  int status;
  const char* line;     // on standard error, after the folder's path: "paf" stands for it
  const char* created;  // the one file the run may make, empty; "" for none
  bool no_resume;       // the run ends with the "No RESUME" report
};

const HeldCase kHeldCases[] = {
    {"NotesFileWithAHardLinkedBackup",
     [](const fs::path& root, auto&) {
       write_set(root / "paf", stray_set());
       fs::create_directories(root / "backup");
       fs::create_hard_link(root / "paf" / "NOTES2.DAT", root / "backup" / "NOTES2.DAT");
     },
     1, "NOTES2.DAT in {paf} has 1 other name", "", true},
    {"NotesFileHardLinkedToIndividuals",
     [](const fs::path& root, auto&) {
       fs::create_directories(root / "paf");
       dataset::write_file(root / "paf" / "INDIV2.DAT", stray_set().notes);
       fs::create_hard_link(root / "paf" / "INDIV2.DAT", root / "paf" / "NOTES2.DAT");
     },
     1, "NOTES2.DAT in {paf} has 1 other name", "", true},
    {"NotesFileALinkToIndividuals",
     [](const fs::path& root, auto&) {
       fs::create_directories(root / "paf");
       dataset::write_file(root / "paf" / "INDIV2.DAT", stray_set().notes);
       fs::create_symlink("INDIV2.DAT", root / "paf" / "NOTES2.DAT");
     },
     1, "NOTES2.DAT and INDIV2.DAT in {paf} are the same file", "", true},
    {"NotesFileLockedByAnotherProgram",
     [](const fs::path& root, auto& held) {
       write_set(root / "paf", stray_set());
       held.push_back(std::make_unique<HeldLock>(root / "paf" / "NOTES2.DAT", F_WRLCK));
     },
     1, "NOTES2.DAT in {paf} is in use by another program; close it and run again", "", true},
    {"NotesFileReadLockedByAnotherProgram",
     [](const fs::path& root, auto& held) {
       write_set(root / "paf", stray_set());
       held.push_back(std::make_unique<HeldLock>(root / "paf" / "NOTES2.DAT", F_RDLCK));
     },
     1, "NOTES2.DAT in {paf} is in use by another program", "", true},
    {"IndividualsFileBeingWrittenByAnotherProgram",
     [](const fs::path& root, auto& held) {
       write_set(root / "paf", stray_set());
       held.push_back(std::make_unique<HeldLock>(root / "paf" / "INDIV2.DAT", F_WRLCK));
     },
     1, "INDIV2.DAT in {paf} is in use by another program", "", true},
    {"IndividualsFileMissing",
     [](const fs::path& root, auto&) {
       fs::create_directories(root / "paf");
       dataset::write_file(root / "paf" / "NOTES2.DAT", stray_set().notes);
     },
     1, "INDIV2.DAT was missing in {paf}; it was created empty, and nothing was repaired",
     "paf/INDIV2.DAT", false},
    {"IndividualsFileADanglingLink",
     [](const fs::path& root, auto&) {
       fs::create_directories(root / "paf");
       dataset::write_file(root / "paf" / "NOTES2.DAT", stray_set().notes);
       fs::create_symlink("gone.dat", root / "paf" / "INDIV2.DAT");
     },
     1, "INDIV2.DAT in {paf} is a link to a file that is not there; nothing was repaired", "",
     false},
};

class HeldDataSet : public ::testing::TestWithParam<HeldCase> {
 protected:
  TempFolder root_;
};

TEST_P(HeldDataSet, RefusesWithAPlainLineAndChangesNoFile) {
  const HeldCase& c = GetParam();
  if (driving_windows_program()) GTEST_SKIP() << "POSIX links and record locks";
  std::vector<std::unique_ptr<HeldLock>> held;
  c.prepare(root_.path(), held);
  for (const auto& lock : held) ASSERT_TRUE(lock->locked());
  const auto before = read_tree(root_.path());
  const std::string path = (root_.path() / "paf").string();

  // The banner's key, the path, and Q should the not-found screen come.
  ProcessEnd end = run_program("\n" + path + "\nq\n");

  EXPECT_EQ(end.status, c.status) << end.output << end.errors;
  std::string line = c.line;
  line.replace(line.find("{paf}"), 5, path);
  EXPECT_NE(end.errors.find("vornel10: " + line), std::string::npos) << end.errors;
  EXPECT_EQ(end.output.find("No RESUME") != std::string::npos, c.no_resume) << end.output;
  EXPECT_EQ(end.output.find("Checking Notes for RIN#   1"), std::string::npos)
      << "a block was written back: " << end.output;
  auto after = read_tree(root_.path());
  if (*c.created != '\0') {
    ASSERT_TRUE(after.contains(c.created)) << c.created << " was not made";
    EXPECT_TRUE(after.at(c.created).empty());
    after.erase(c.created);
  }
  EXPECT_EQ(after, before) << "a file changed";
}

INSTANTIATE_TEST_SUITE_P(Cases, HeldDataSet, ::testing::ValuesIn(kHeldCases), CaseName{});

// The check tells of the refusal too, and changes nothing.
TEST(HeldDataSetCheck, SaysARepairWouldStopAtAHardLinkedNotesFile) {
  if (driving_windows_program()) GTEST_SKIP() << "POSIX links";
  TempFolder root;
  write_set(root.path() / "paf", stray_set());
  fs::create_hard_link(root.path() / "paf" / "NOTES2.DAT", root.path() / "NOTES2.BAK");
  const auto before = read_tree(root.path());
  ProcessOptions options;
  options.arguments = {"--check", (root.path() / "paf").string()};

  ProcessEnd end = run_program("", options);

  EXPECT_EQ(end.status, 1);
  EXPECT_NE(end.output.find("\nA repair would stop before writing anything: NOTES2.DAT"),
            std::string::npos)
      << end.output;
  EXPECT_EQ(read_tree(root.path()), before);
}

// The check tries, without writing, whether a repair could write NOTES2.DAT: a lock that
// another program holds is seen, and nothing is changed.
TEST(HeldDataSetCheck, SaysARepairWouldStopAtANotesFileInUse) {
  if (driving_windows_program()) GTEST_SKIP() << "POSIX record locks";
  TempFolder root;
  write_set(root.path() / "paf", stray_set());
  HeldLock other(root.path() / "paf" / "NOTES2.DAT", F_RDLCK);
  ASSERT_TRUE(other.locked());
  const auto before = read_tree(root.path());
  ProcessOptions options;
  options.arguments = {"--check", (root.path() / "paf").string()};

  ProcessEnd end = run_program("", options);

  EXPECT_EQ(end.status, 1);
  EXPECT_NE(end.output.find("A repair would stop at its first write, with nothing changed: "
                            "NOTES2.DAT in " +
                            (root.path() / "paf").string() + " is in use by another program"),
            std::string::npos)
      << end.output;
  EXPECT_EQ(read_tree(root.path()), before);
}

// As a user who may read the data set but not write it, the check says a repair would stop.
TEST(HeldDataSetCheck, SaysARepairWouldStopAtANotesFileThatMayNotBeWritten) {
  if (driving_windows_program()) GTEST_SKIP() << "POSIX users";
  if (geteuid() != 0 || access("/usr/bin/setpriv", X_OK) != 0) {
    GTEST_SKIP() << "needs root and setpriv to run as another user";
  }
  TempFolder root;
  write_set(root.path() / "paf", stray_set());
  fs::permissions(root.path(), fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec);
  const auto before = read_tree(root.path());
  ProcessOptions options;
  options.arguments = {"--check", (root.path() / "paf").string()};
  options.prefix = {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};

  ProcessEnd end = run_program("", options);
  if (end.status == 127) GTEST_SKIP() << "the program cannot be reached as nobody";

  EXPECT_EQ(end.status, 1) << end.errors;
  EXPECT_NE(end.output.find("A repair would stop at its first write, with nothing changed: "
                            "NOTES2.DAT in " +
                            (root.path() / "paf").string() + " may not be written"),
            std::string::npos)
      << end.output;
  EXPECT_EQ(read_tree(root.path()), before);
}

// A folder's name that holds an escape sequence is shown with its control bytes escaped, so that
// it cannot act on the user's terminal.
TEST(HeldDataSetCheck, ShowsTheControlBytesOfAFolderNameEscaped) {
  TempFolder root;
  const fs::path folder = root.path() / "paf\x1b[2J";
  fs::create_directories(folder);
  dataset::write_file(folder / "NOTES2.DAT", {'x'});
  ProcessOptions options;
  options.arguments = {"--check", folder.string()};

  ProcessEnd end = run_program("", options);

  EXPECT_EQ(end.status, 2);
  EXPECT_EQ(end.errors.find('\x1b'), std::string::npos) << end.errors;
  EXPECT_NE(end.errors.find("paf\\x1b[2J"), std::string::npos) << end.errors;
}

// On a terminal the plain line follows the last screen, which stays as it was.
TEST(HeldDataSetOnTheTerminal, ThePlainLineFollowsTheLastScreen) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  if (driving_windows_program()) GTEST_SKIP() << "POSIX links";
  TempFolder root;
  write_set(root.path() / "paf", stray_set());
  fs::create_hard_link(root.path() / "paf" / "NOTES2.DAT", root.path() / "NOTES2.BAK");
  const auto before = read_tree(root.path());
  TempFolder window;
  TmuxSession session;
  session.run(watched_line(program_shell_line()), {}, window.path().string());
  ASSERT_TRUE(session.wait_for_text("Press any key to continue")) << session.screen_text();
  session.send_keys({"Enter"});
  ASSERT_TRUE(session.wait_for_text("Enter Drive:")) << session.screen_text();
  session.send_text((root.path() / "paf").string());
  session.send_keys({"Enter"});
  ASSERT_TRUE(session.wait_for_text("Hit any key to return to system")) << session.screen_text();
  // Keys typed before the closing prompt's pause is over are discarded.
  std::this_thread::sleep_for(std::chrono::milliseconds{600});
  session.send_keys({"Enter"});

  ASSERT_TRUE(session.wait_for_exit().has_value()) << session.screen_text();
  EXPECT_EQ(file_text(window.path().string() + "/status"), "1\n");
  EXPECT_EQ(file_text(window.path().string() + "/before"),
            file_text(window.path().string() + "/after"))
      << "the terminal's modes changed";
  const std::string screen = session.screen_text();
  const std::size_t report = screen.find("No RESUME in line 400 of module VORNEL12");
  const std::size_t line = screen.find("vornel10: NOTES2.DAT in ");
  ASSERT_NE(report, std::string::npos) << screen;
  ASSERT_NE(line, std::string::npos) << screen;
  EXPECT_LT(report, line) << screen;
  EXPECT_EQ(read_tree(root.path()), before);
}

}  // namespace
}  // namespace vornel::testing
