// The real program with standard input and output redirected: the transcript it writes, the
// files it leaves and its exit status, for the main roads and endings of a run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/program_process.h"
#include "tests/e2e/transcript.h"
#include "tests/repair/case_name.h"
#include "tests/repair/program_run.h"
#include "tests/support/generated_set.h"
#include "tools/dataset/expected_repair.h"
#include "tools/dataset/generate.h"

namespace vornel::testing {
namespace {

dataset::Generated sample(int bad_pointers = 0) {
  return generated_set(5, 60, {.bad_pointers = bad_pointers});
}

struct RedirectedCase {
  const char* name;
  bool with_data;  // the folder holds the sample data set
  std::function<std::string(const std::string& folder)> input;
  int status;
  std::function<std::string(const std::string& folder)> transcript;
  friend void PrintTo(const RedirectedCase& c, std::ostream* os) { *os << c.name; }
};

class Redirected : public ::testing::TestWithParam<RedirectedCase> {};

TEST_P(Redirected, WritesTheTranscriptAndEnds) {
  const RedirectedCase& c = GetParam();
  TempFolder folder;
  dataset::Generated data = sample();
  if (c.with_data) write_set(folder, data.set);

  ProcessEnd end = run_program(c.input(folder.typed()));

  EXPECT_EQ(end.status, c.status);
  EXPECT_EQ(end.output, c.transcript(folder.typed()));
  EXPECT_EQ(end.output.find("Hit any key"), std::string::npos);
  if (c.with_data) {
    dataset::RepairResult model = dataset::expected_repair(data.set);
    EXPECT_EQ(read_set(folder).notes, model.notes);
    EXPECT_EQ(read_set(folder).individuals, data.set.individuals);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Redirected,
    ::testing::Values(
        RedirectedCase{"Repair", true, [](const std::string& f) { return "\n" + f + "\n"; }, 0,
                       [](const std::string& f) {
                         return kBanner + kPrompt + f + "\r\n" +
                                progress(dataset::expected_repair(sample().set).repaired);
                       }},
        RedirectedCase{
            "NotFoundThenQuit", false, [](const std::string& f) { return "\n" + f + "\nq"; }, 0,
            [](const std::string& f) { return kBanner + kPrompt + f + "\r\n" + not_found(f); }},
        RedirectedCase{
            "InputEndsAtTheNotFoundChoice", false,
            [](const std::string& f) { return "\n" + f + "\n"; }, 1,
            [](const std::string& f) { return kBanner + kPrompt + f + "\r\n" + not_found(f); }},
        RedirectedCase{"InputEndsAtTheBanner", false, [](const std::string&) { return ""; }, 1,
                       [](const std::string&) { return kBanner; }}),
    CaseName{});

// Paths that name no data set, on either platform: device names (devices on Windows, plain
// names on Linux), a folder called NOTES2.DAT, a wildcard, a drive that is not there. Each
// gives the not-found screen; nothing is made or changed in the folder.
struct BadPathCase {
  const char* name;
  std::function<std::string(const std::string& folder)> typed;
  friend void PrintTo(const BadPathCase& c, std::ostream* os) { *os << c.name; }
};

class BadPath : public ::testing::TestWithParam<BadPathCase> {};

TEST_P(BadPath, GivesTheNotFoundScreenAndTouchesNothing) {
  TempFolder folder;
  std::filesystem::create_directory(folder.path() / "NOTES2.DAT");
  const std::string typed = GetParam().typed(folder.typed());

  ProcessEnd end = run_program("\n" + typed + "\nq\n");

  EXPECT_EQ(end.status, 0) << end.errors;
  EXPECT_EQ(end.output, kBanner + kPrompt + typed + "\r\n" + not_found(typed));
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"NOTES2.DAT"});
  EXPECT_TRUE(std::filesystem::is_empty(folder.path() / "NOTES2.DAT"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadPath,
    ::testing::Values(
        BadPathCase{"FolderNamedNotes", [](const std::string& f) { return f; }},
        BadPathCase{"Con", [](const std::string& f) { return f + "/CON"; }},
        BadPathCase{"Nul", [](const std::string&) { return std::string("NUL"); }},
        BadPathCase{"Com1", [](const std::string& f) { return f + "/COM1"; }},
        BadPathCase{"Lpt1AsAFolder", [](const std::string& f) { return f + "/LPT1\\x"; }},
        BadPathCase{"Wildcard", [](const std::string& f) { return f + "/N*"; }},
        BadPathCase{"MissingDrive", [](const std::string&) { return std::string("Q:\\paf"); }}),
    CaseName{});

// --check names the data path in the character set of the streams, as a transcript does: the
// locale's on Linux (UTF-8 here); on Windows UTF-8 in a file, or code page 437 bytes when
// VORNEL10_CODE_PAGE=437 asks for them (as these tests do unless they say otherwise).
struct AccentedCheckCase {
  const char* name;
  const char* code_page;  // VORNEL10_CODE_PAGE for the Windows program; empty unsets it
  const char* shown_on_windows;
};

class CheckCommandSet : public ::testing::TestWithParam<AccentedCheckCase> {};

TEST_P(CheckCommandSet, NamesAnAccentedPathInTheStreamsSet) {
  TempFolder folder;
  std::filesystem::create_directory(folder.path() / "n\xC3\xA9");
  ProcessOptions options;
  options.arguments = {"--check", folder.typed() + "/n\xC3\xA9"};
  options.environment = {{"LC_ALL", "C.UTF-8"}, {"VORNEL10_CODE_PAGE", GetParam().code_page}};

  ProcessEnd end = run_program("", options);

  const std::string shown = driving_windows_program() ? GetParam().shown_on_windows : "n\xC3\xA9";
  EXPECT_EQ(end.status, 2);
  EXPECT_EQ(end.errors, program_lines("vornel10: NOTES2.DAT in " + folder.typed() + "/" + shown +
                                      "\\: File not found\n"));
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckCommandSet,
                         ::testing::Values(AccentedCheckCase{"CodePage437Asked", "437", "n\x82"},
                                           AccentedCheckCase{"Utf8InAFile", "", "n\xC3\xA9"}),
                         CaseName{});

TEST(RedirectedFatal, InputEndingAtThePathPromptEndsWithNoResume) {
  ProcessEnd end = run_program("\n");
  EXPECT_EQ(end.status, 1);
  EXPECT_TRUE(end.output.starts_with(kBanner + kPrompt + kNoResume)) << end.output;
  expect_no_resume_at_the_end(end.output);
}

TEST(RedirectedFatal, BadPointerEndsWithNoResumeAndNoClosingPrompt) {
  TempFolder folder;
  dataset::Generated data = sample(1);
  write_set(folder, data.set);
  ProcessEnd end = run_program("\n" + folder.typed() + "\n");
  EXPECT_EQ(end.status, 1);
  expect_no_resume_at_the_end(end.output);
  EXPECT_EQ(end.output.find("Hit any key"), std::string::npos);
  dataset::RepairResult model = dataset::expected_repair(data.set);
  ASSERT_EQ(model.fatal_rin, data.bad_pointer_rins.front());
  EXPECT_EQ(read_set(folder).notes, model.notes) << "the blocks before it stay written";
}

TEST(Arguments, AnUnknownOptionIsRefusedWithUsage) {
  ProcessOptions options;
  options.arguments = {"--no-such-option"};
  ProcessEnd end = run_program("", options);
  EXPECT_EQ(end.status, 2);
  EXPECT_EQ(end.output, "");
  EXPECT_NE(end.errors.find("Usage: vornel10"), std::string::npos) << end.errors;
  // The Windows program's lines end in CR LF, as every line it writes does.
  EXPECT_EQ(end.errors, program_lines(end.errors)) << "a line ends in LF alone";
}

// The path given as the argument answers the first path prompt only: after the not-found
// screen, R asks again and the next line is the path. The transcript shows the given path
// where the prompt's answer stands.
TEST(Arguments, ThePathGivenAnswersTheFirstPromptOnly) {
  TempFolder folder;
  const dataset::Generated data = sample();
  write_set(folder, data.set);
  ProcessOptions options;
  options.arguments = {folder.typed() + "/nowhere"};
  ProcessEnd end = run_program("\nR\n" + folder.typed() + "\n", options);
  EXPECT_EQ(end.status, 0) << end.errors;
  EXPECT_NE(
      end.output.find("Enter Drive:\\path of your PAF Data Files: " + folder.typed() +
                      "/nowhere\r\n\r\nNOTES2.DAT not found in " + folder.typed() + "/nowhere\\"),
      std::string::npos)
      << end.output;
  EXPECT_NE(end.output.find("**** ALL DONE ****"), std::string::npos) << end.output;
  EXPECT_EQ(read_set(folder).notes, dataset::expected_repair(data.set).notes);
  EXPECT_EQ(read_set(folder).individuals, data.set.individuals);
}

// Waits until the output file holds the text (up to ten seconds).
bool output_shows(const std::string& path, const std::string& text) {
  for (int i = 0; i < 500; ++i) {
    if (file_text(path).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

TEST(Signal, TerminateWhileWaitingEndsAsThatSignal) {
  if (driving_windows_program()) GTEST_SKIP() << "Windows programs get no POSIX signals";
  TempFolder folder;
  ProcessOptions options;
  options.while_running = [](int pid, const std::string& output) {
    ASSERT_TRUE(output_shows(output, "Press <R>enter or <Q>uit"));
    kill(pid, SIGTERM);
  };
  ProcessEnd end = run_program("\n" + folder.typed() + "\n", options);
  EXPECT_EQ(end.signal, SIGTERM);
}

// The process's state letter from /proc ('T' when stopped); '\0' once it is gone.
char process_state(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return '\0';
  std::size_t name_end = line.rfind(')');
  return name_end == std::string::npos || name_end + 2 >= line.size() ? '\0' : line[name_end + 2];
}

struct TwoSignalsCase {
  const char* name;
  int first;
  int second;
};

class TwoSignals : public ::testing::TestWithParam<TwoSignalsCase> {};

// Both signals arrive while the program is stopped and are handled one after the other when it
// goes on; the one handled first is the one it dies of, whatever the second. The system hands
// pending signals over lowest number first, each one's handler set to run before the one before
// it has begun, so the higher number is handled first: each case sends that one first.
TEST_P(TwoSignals, TheFirstIsTheOneTheRunDiesOf) {
  if (driving_windows_program()) GTEST_SKIP() << "Windows programs get no POSIX signals";
  const TwoSignalsCase& c = GetParam();
  TempFolder folder;
  ProcessOptions options;
  options.while_running = [&c](int pid, const std::string& output) {
    ASSERT_TRUE(output_shows(output, "Press <R>enter or <Q>uit"));
    ASSERT_EQ(kill(pid, SIGSTOP), 0);
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (process_state(pid) != 'T' && std::chrono::steady_clock::now() < give_up) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(process_state(pid), 'T') << "the program did not stop";
    kill(pid, c.first);
    kill(pid, c.second);
    kill(pid, SIGCONT);
  };
  ProcessEnd end = run_program("\n" + folder.typed() + "\n", options);
  EXPECT_EQ(end.signal, c.first) << "status " << end.status << ", signal " << end.signal;
}

INSTANTIATE_TEST_SUITE_P(Cases, TwoSignals,
                         ::testing::Values(TwoSignalsCase{"TerminateThenHangUp", SIGTERM, SIGHUP},
                                           TwoSignalsCase{"TerminateThenInterrupt", SIGTERM,
                                                          SIGINT},
                                           TwoSignalsCase{"InterruptThenHangUp", SIGINT, SIGHUP}),
                         CaseName{});

// Copies the data set where an unprivileged user may read it but not write it.
TEST(ReadOnlyNotesFile, NoResumeAtTheFirstWriteAndTheFileUnchanged) {
  if (geteuid() != 0 || access("/usr/bin/setpriv", X_OK) != 0) {
    GTEST_SKIP() << "needs root and setpriv to run as another user";
  }
  ProcessOptions options;
  if (driving_windows_program()) {
    // Wine runs only in a prefix of the user's own: make test-windows makes one for nobody.
    const char* home = std::getenv("VORNEL10_WINE_NOBODY_HOME");
    if (home == nullptr || !std::filesystem::exists(std::string(home) + "/prefix/system.reg")) {
      GTEST_SKIP() << "no wine prefix of nobody's own (make test-windows makes one, as root)";
    }
    options.environment = {{"HOME", home}, {"WINEPREFIX", std::string(home) + "/prefix"}};
  }
  TempFolder folder;
  dataset::Generated data = sample();
  write_set(folder, data.set);
  chmod(folder.path().c_str(), 0755);
  options.prefix = {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
  ProcessEnd end = run_program("\n" + folder.typed() + "\n", options);
  if (end.status == 127) GTEST_SKIP() << "the program cannot be reached as nobody";
  EXPECT_EQ(end.status, 1);
  expect_no_resume_at_the_end(end.output);
  EXPECT_NE(end.output.find("**** STANDBY ****"), std::string::npos);
  EXPECT_NE(end.errors.find("vornel10: NOTES2.DAT in " + folder.typed() +
                            " could not be written (error 75 \"Path/File access error\") at RIN "),
            std::string::npos)
      << end.errors;
  EXPECT_NE(end.errors.find("Nothing had been changed before it."), std::string::npos);
  EXPECT_EQ(read_set(folder).notes, data.set.notes);
  EXPECT_EQ(read_set(folder).individuals, data.set.individuals);
}

}  // namespace
}  // namespace vornel::testing
