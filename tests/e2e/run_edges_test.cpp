// The real program at the edges of a process: standard streams closed at its start, script
// lines of megabytes read under a small address-space limit, and --check with too little
// memory or into a pipe that has closed. None may hang, crash or give a status that means
// something else: 1 from --check tells a script to repair the data set.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "services/ending/run_ending.h"
#include "tests/e2e/program_process.h"
#include "tests/repair/case_name.h"
#include "tests/repair/program_run.h"
#include "tests/support/generated_set.h"
#include "tools/dataset/expected_repair.h"
#include "tools/dataset/files.h"
#include "tools/dataset/generate.h"

namespace vornel::testing {
namespace {

// A generous limit: the program reads megabyte lines in a few megabytes; one that kept such a
// line whole, widened to 32-bit characters, needs several times the line.
constexpr const char* kAddressSpaceLimit = "--as=33554432";

dataset::Generated sample(int individuals = 60) {
  return generated_set(5, individuals);
}

bool prlimit_available() {
  return std::system("command -v prlimit >/dev/null 2>&1") == 0;
}

// The shell's status of a command line, bounded in time so that a hang fails instead.
int shell_status(const std::string& line) {
  int status = std::system(("timeout 20 sh -c '" + line + "'").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct ClosedCase {
  const char* name;
  std::string redirections;
  bool notice;  // standard error stays open and gets the end-of-input line
  friend void PrintTo(const ClosedCase& c, std::ostream* os) { *os << c.name; }
};

const ClosedCase kClosed[] = {
    {"InputClosed", "<&- >out 2>err", true},
    {"InputAndOutputClosed", "<&- >&- 2>err", true},
    {"AllThreeClosed", "<&- >&- 2>&-", false},
};

class ClosedStreams : public ::testing::TestWithParam<ClosedCase> {};

// A closed input is input that has ended: the run ends at the banner's key wait.
TEST_P(ClosedStreams, EndAsInputThatEndsAtAKeyWait) {
  const ClosedCase& c = GetParam();
  if (driving_windows_program() && c.redirections.find(">&-") != std::string::npos) {
    // Wine takes descriptors closed at its start for its own use; a Windows program has no
    // closed streams, only missing handles (tests/win32/console/missing_handles_test.cpp).
    GTEST_SKIP() << "wine uses the closed descriptors itself";
  }
  TempFolder folder;
  const std::string line =
      "cd " + folder.typed() + " && exec " + program_shell_line() + " " + c.redirections;
  EXPECT_EQ(shell_status(line), exit_status::kInputEnded) << "it hung or failed otherwise";
  if (c.notice) {
    EXPECT_EQ(file_text(folder.typed() + "/err"),
              program_lines(std::string(kInputEndedNotice) + "\n"));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ClosedStreams, ::testing::ValuesIn(kClosed), CaseName{});

// Lines of 1, 4 and 16 MB: at a key wait the first character is the key; as the path, the
// line is refused. Both within the address-space limit.
class LongLines : public ::testing::TestWithParam<int> {};

TEST_P(LongLines, AreReadInBoundedMemory) {
  if (driving_windows_program()) GTEST_SKIP() << "no address-space limit for wine's programs";
  if (!prlimit_available()) GTEST_SKIP() << "prlimit is not installed";
  const std::string line(static_cast<std::size_t>(GetParam()) << 20, 'x');
  TempFolder folder;
  dataset::Generated data = sample();
  write_set(folder, data.set);
  ProcessOptions options;
  options.prefix = {"prlimit", kAddressSpaceLimit, "--"};

  ProcessEnd refused = run_program("x\n/" + line + "\n", options);
  EXPECT_EQ(refused.status, exit_status::kLineRefused) << refused.errors;
  EXPECT_EQ(read_set(folder).notes, data.set.notes);

  ProcessEnd keyed = run_program(line + "\n" + folder.typed() + "\n", options);
  EXPECT_EQ(keyed.status, 0) << keyed.errors;
  EXPECT_EQ(read_set(folder).notes, dataset::expected_repair(data.set).notes);
}

INSTANTIATE_TEST_SUITE_P(Megabytes, LongLines, ::testing::Values(1, 4, 16),
                         [](const ::testing::TestParamInfo<int>& case_info) {
                           return std::to_string(case_info.param) + "_megabytes";
                         });

// The check's report into a pipe whose reader is gone, with SIGPIPE at its default as a
// shell leaves it: the same status and line as a full disk.
TEST(CheckIntoAClosedPipe, EndsWithStatus2AndSaysTheReportWasNotWritten) {
  if (driving_windows_program()) GTEST_SKIP() << "Windows programs get no SIGPIPE";
  TempFolder folder;
  write_set(folder, sample().set);
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  close(ends[0]);
  const std::string errors = folder.typed() + "/errors";
  std::vector<std::string> words = program_command();
  words.push_back("--check");
  words.push_back(folder.typed());
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::signal(SIGPIPE, SIG_DFL);
    dup2(ends[1], 1);
    if (std::freopen(errors.c_str(), "w", stderr) == nullptr) _exit(127);
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(ends[1]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_EQ(file_text(errors), "vornel10: the report could not be written\n");
}

// The check's report onto a full disk: status 2 and the line that says so, never 0 or 1.
TEST(CheckOntoAFullDisk, EndsWithStatus2AndSaysTheReportWasNotWritten) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  TempFolder folder;
  write_set(folder, sample().set);
  const std::string line = "exec " + program_shell_line() + " --check " + folder.typed() +
                           " >/dev/full 2>" + folder.typed() + "/errors";
  EXPECT_EQ(shell_status(line), 2);
  EXPECT_EQ(file_text(folder.typed() + "/errors"),
            program_lines("vornel10: the report could not be written\n"));
}

// The check's report into `head -c 10`, which goes away after ten bytes, with SIGPIPE at its
// default in the shell and the program as a user's shell leaves it (the tests' own process
// ignores it, and a shell cannot undo an ignored signal). The report is far longer than a
// pipe holds, so a write surely meets the closed pipe: the run ends with status 2 and says so.
TEST(CheckIntoHead, EndsWithStatus2AfterTheFirstBytesWhenHeadGoes) {
  if (driving_windows_program()) GTEST_SKIP() << "Windows programs get no SIGPIPE";
  TempFolder folder;
  write_set(folder, sample(3000).set);
  const std::string dir = folder.typed();
  const std::string line = "{ " + program_shell_line() + " --check " + dir + " 2>" + dir +
                           "/errors; echo $? >" + dir + "/status; } | head -c 10 >" + dir + "/head";
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::signal(SIGPIPE, SIG_DFL);
    execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_EQ(file_text(dir + "/head"), "Folder: " + dir.substr(0, 2));
  EXPECT_EQ(file_text(dir + "/status"), "2\n") << "141 is death by SIGPIPE";
  EXPECT_EQ(file_text(dir + "/errors"), "vornel10: the report could not be written\n");
}

bool strace_available() {
  return std::system("strace -qq -o /dev/null true >/dev/null 2>&1") == 0;
}

// The system calls of a traced run that write NOTES2.DAT or flush it to the medium, in order.
std::vector<std::string> notes_file_calls(const std::string& trace) {
  std::vector<std::string> calls;
  std::size_t start = 0;
  while (start < trace.size()) {
    std::size_t end = trace.find('\n', start);
    if (end == std::string::npos) end = trace.size();
    const std::string line = trace.substr(start, end - start);
    start = end + 1;
    if (line.find("/NOTES2.DAT>") == std::string::npos) continue;
    for (const char* call :
         {"pwrite64(", "write(", "pwritev(", "writev(", "fsync(", "fdatasync("}) {
      if (line.find(std::string(" ") + call) != std::string::npos) {
        calls.push_back(std::string(call, std::string(call).size() - 1));
        break;
      }
    }
  }
  return calls;
}

// The repair's flush of NOTES2.DAT reaches the system: a fsync or fdatasync of that file after
// its last write, seen by strace (for the Windows program, FlushFileBuffers as wine carries it
// out), so that "The changes are safely on the medium." is true.
TEST(RepairFlush, ReachesTheSystemAfterTheLastWriteOfTheNotesFile) {
  if (!strace_available()) GTEST_SKIP() << "strace is not installed or cannot trace here";
  TempFolder folder;
  write_set(folder, sample().set);
  const std::string trace = folder.typed() + "/trace";
  ProcessOptions options;
  options.prefix = {"strace", "-f",  "-qq", "-y",
                    "-o",     trace, "-e",  "trace=write,pwrite64,writev,pwritev,fsync,fdatasync"};
  const ProcessEnd end = run_program("\n" + folder.typed() + "\nq\n", options);
  ASSERT_EQ(end.status, 0) << end.output << end.errors;
  ASSERT_NE(end.output.find("**** ALL DONE ****"), std::string::npos) << end.output;
  const std::vector<std::string> calls = notes_file_calls(file_text(trace));
  ASSERT_FALSE(calls.empty()) << "no write of NOTES2.DAT was traced";
  EXPECT_TRUE(calls.back() == "fsync" || calls.back() == "fdatasync")
      << "the last call on NOTES2.DAT is " << calls.back() << ", not a flush";
  EXPECT_NE(std::find(calls.begin(), calls.end(), "pwrite64"), calls.end())
      << "the repair's writes did not reach the system";
}

// Under limits from too small to start to plenty: a status of 0 or 1 only with the whole
// report, 2 with one line saying why, and never a crash.
TEST(CheckUnderAMemoryLimit, SaysOneOrZeroOnlyWhenItChecked) {
  if (driving_windows_program()) GTEST_SKIP() << "no address-space limit for wine's programs";
  if (!prlimit_available()) GTEST_SKIP() << "prlimit is not installed";
  TempFolder folder;
  write_set(folder, sample(9000).set);
  ProcessOptions options;
  options.arguments = {"--check", folder.typed()};
  const ProcessEnd whole = run_program("", options);
  ASSERT_EQ(whole.status, 1) << "the sample needs a repair";
  for (int kilobytes = 6000; kilobytes <= 16000; kilobytes += 250) {
    SCOPED_TRACE(kilobytes);
    options.prefix = {"prlimit", "--as=" + std::to_string(kilobytes * 1024), "--"};
    const ProcessEnd end = run_program("", options);
    ASSERT_EQ(end.signal, 0) << end.errors;
    if (end.status == 127) continue;  // too little to load the program at all
    if (end.status == 2) {
      EXPECT_TRUE(end.errors.starts_with("vornel10: ")) << end.errors;
      EXPECT_EQ(end.errors.find('\n'), end.errors.size() - 1) << end.errors;
      continue;
    }
    EXPECT_EQ(end.status, whole.status) << end.errors;
    EXPECT_EQ(end.output, whole.output) << "a status of " << end.status << " without the report";
  }
}

}  // namespace
}  // namespace vornel::testing
