// The real program touches only the data set the user named: folders whose names share a DOS
// form, backup copies beside the data files, names that differ only in case, accented names in
// composed and decomposed form, folders named as people name them (dots, blanks, commas); paths
// as users paste them (quotes, blanks, ~, $HOME, the path of NOTES2.DAT). Each case runs a repair
// (typed on redirected input, and given as the argument) and a --check with the same path, over
// a tree of several data sets, and compares every file of the tree before and after.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/e2e/program_process.h"
#include "tests/files/temp_folder.h"
#include "tests/repair/case_name.h"
#include "tests/terminal/tmux/tmux_session.h"
#include "tools/dataset/expected_repair.h"
#include "tools/dataset/files.h"
#include "tools/dataset/generate.h"

namespace vornel::testing {
namespace {

namespace fs = std::filesystem;
using dataset::Bytes;

// Every file below the root, by its path relative to it.
using Tree = std::map<std::string, Bytes>;

Tree read_tree(const fs::path& root) {
  Tree tree;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    tree[fs::relative(entry.path(), root).string()] = dataset::read_file(entry.path());
  }
  return tree;
}

// A data set of its own size, so the check's "Individuals:" line tells which one it read;
// every one has stray bytes, so a repair changes its notes file.
dataset::DataSet data_set(int individuals) {
  dataset::GenerateOptions options;
  options.seed = static_cast<std::uint32_t>(individuals);
  options.individuals = individuals;
  options.stray_percent = 100;
  options.without_notes_percent = 0;
  return dataset::generate(options).set;
}

// One file of a tree: a data set file written under the name given, or a plain file.
struct Placed {
  std::string path;             // relative to the root, in the host's bytes
  int individuals = 0;          // > 0: NOTES2.DAT and INDIV2.DAT of a data set of this size
  const char* notes = nullptr;  // the names the two files get; default NOTES2.DAT
  const char* individuals_name = nullptr;  // and INDIV2.DAT
};

void place(const fs::path& root, const Placed& placed) {
  const fs::path folder = root / placed.path;
  fs::create_directories(folder);
  const dataset::DataSet set = data_set(placed.individuals);
  dataset::write_file(folder / (placed.notes ? placed.notes : dataset::kNotesName), set.notes);
  dataset::write_file(
      folder / (placed.individuals_name ? placed.individuals_name : dataset::kIndividualsName),
      set.individuals);
}

struct NameCase {
  const char* name;
  std::vector<Placed> tree;
  std::string typed;          // the path below the root, as typed (in the locale's bytes)
  std::string repaired;       // the notes file the repair must change ("" for none)
  std::string created;        // a file the repair may make ("" for none)
  int check_individuals = 0;  // the data set --check reports on; 0: it cannot read one
  bool utf8 = false;          // run in the C.UTF-8 locale
  friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }
};

class NamedFolder : public ::testing::TestWithParam<NameCase> {
 protected:
  void SetUp() override {
    const std::string& typed = GetParam().typed;
    if (driving_windows_program() && (typed.ends_with('.') || typed.ends_with(' '))) {
      GTEST_SKIP() << "Windows drops a trailing dot or blank from every name it is given";
    }
  }
  ProcessEnd run(const std::string& input, std::vector<std::string> arguments = {}) {
    ProcessOptions options;
    options.arguments = std::move(arguments);
    options.prefix = {"/usr/bin/env", GetParam().utf8 ? "LC_ALL=C.UTF-8" : "LC_ALL=C"};
    return run_program(input, options);
  }
  testing_files::TempFolder root_;
};

TEST_P(NamedFolder, RepairAndCheckReachOnlyTheFolderNamed) {
  const NameCase& c = GetParam();
  if (driving_windows_program() &&
      std::any_of(c.typed.begin(), c.typed.end(), [](char b) { return b & 0x80; })) {
    GTEST_SKIP() << "the Windows program reads redirected input as code page 437 bytes, not in "
                    "the locale's set; its accented names are typed at the prompt in tmux";
  }
  for (const Placed& placed : c.tree) place(root_.path(), placed);
  const Tree before = read_tree(root_.path());
  const std::string path = root_.path().string() + "/" + c.typed;

  ProcessEnd check = run("", {"--check", path});
  // A missing INDIV2.DAT that a repair would make: the check says that repair would not succeed.
  if (c.check_individuals > 0 || !c.created.empty()) {
    EXPECT_EQ(check.status, 1) << check.errors;
    EXPECT_NE(check.output.find(
                  program_lines("Individuals: " + std::to_string(c.check_individuals) + "\n")),
              std::string::npos)
        << check.output;
  } else {
    EXPECT_EQ(check.status, 2) << check.output;
  }
  EXPECT_EQ(read_tree(root_.path()), before) << "the check changed a file";

  // The banner's key, the path, and Q should the not-found screen come.
  ProcessEnd repair = run("\n" + path + "\nq\n");
  const Tree after = read_tree(root_.path());
  for (const auto& [file, bytes] : before) {
    ASSERT_TRUE(after.contains(file)) << file << " is gone";
    if (file == c.repaired) {
      EXPECT_NE(after.at(file), bytes) << file << " was not repaired";
    } else {
      EXPECT_EQ(after.at(file), bytes) << file << " changed";
    }
  }
  for (const auto& [file, bytes] : after) {
    if (before.contains(file)) continue;
    EXPECT_EQ(file, c.created) << file << " was made";
    EXPECT_TRUE(bytes.empty());
  }
  const bool done = repair.output.find("**** ALL DONE ****") != std::string::npos;
  EXPECT_EQ(done, !c.repaired.empty() || !c.created.empty()) << repair.output;
}

// The same folders given as the program's argument, and reached from a working directory below
// them: "vornel10 PATH" takes PATH as the path answer (no line is read for it), and ".." from a
// folder inside the data set's folder names it.
TEST_P(NamedFolder, TheArgumentAndAWorkingDirectoryBelowReachOnlyTheFolderNamed) {
  const NameCase& c = GetParam();
  if (c.repaired.empty() || !c.created.empty()) GTEST_SKIP() << "a case of a folder repaired";
  if (driving_windows_program() &&
      std::any_of(c.typed.begin(), c.typed.end(), [](char b) { return b & 0x80; })) {
    GTEST_SKIP() << "accented names are typed at the prompt in tmux for the Windows program";
  }
  for (const Placed& placed : c.tree) place(root_.path(), placed);
  const std::string folder = c.repaired.substr(0, c.repaired.rfind('/'));
  const std::string path = root_.path().string() + "/" + c.typed;
  fs::create_directories(root_.path() / folder / "below");
  const Tree before = read_tree(root_.path());

  ProcessEnd given = run("\n", {path});  // the banner's key; the path is the argument
  EXPECT_EQ(given.status, 0) << given.output << given.errors;
  EXPECT_NE(given.output.find("**** ALL DONE ****"), std::string::npos) << given.output;
  Tree after = read_tree(root_.path());
  for (const auto& [file, bytes] : before) {
    EXPECT_EQ(after.at(file) != bytes, file == c.repaired) << file;
  }

  // From the working directory below the folder, ".." is the data set (a second repair writes
  // the same bytes again).
  ProcessOptions options;
  options.prefix = {"/usr/bin/env", c.utf8 ? "LC_ALL=C.UTF-8" : "LC_ALL=C"};
  options.working_folder = (root_.path() / folder / "below").string();
  ProcessEnd below = run_program("\n..\nq\n", options);
  EXPECT_EQ(below.status, 0) << below.output;
  EXPECT_NE(below.output.find("**** ALL DONE ****"), std::string::npos) << below.output;
  EXPECT_EQ(read_tree(root_.path()), after) << "a second repair changed a file";
}

// Each tree holds the folder named and the folders or files it could be mistaken for.
INSTANTIATE_TEST_SUITE_P(
    Cases, NamedFolder,
    ::testing::Values(
        NameCase{"SharedDosFormWithSuffix",
                 {{"Family Tree", 3}, {"Family Tree 2", 4}},
                 "Family Tree 2",
                 "Family Tree 2/NOTES2.DAT",
                 "",
                 4},
        NameCase{"SharedDosFormYears",
                 {{"genealogy_2019", 3}, {"genealogy_2020", 4}},
                 "genealogy_2020",
                 "genealogy_2020/NOTES2.DAT",
                 "",
                 4},
        NameCase{"SharedDosFormLongExtension",
                 {{"paf.old", 3}, {"paf.older", 4}},
                 "paf.older",
                 "paf.older/NOTES2.DAT",
                 "",
                 4},
        NameCase{"SharedDosFormWithBlanks",
                 {{"Smith Family 1990", 3}, {"Smith Family 1995", 4}},
                 "Smith Family 1995",
                 "Smith Family 1995/NOTES2.DAT",
                 "",
                 4},
        NameCase{"ExactCaseWins", {{"PAF", 3}, {"paf", 4}}, "paf", "paf/NOTES2.DAT", "", 4},
        NameCase{"AmbiguousCase", {{"PAF", 3}, {"paf", 4}}, "Paf", "", "", 0},
        NameCase{
            "BackupCopiesAlone", {{"set", 3, "NOTES2.DATOLD", "INDIV2.DATOLD"}}, "set", "", "", 0},
        NameCase{"BackupCopiesBesideTheFiles",
                 {{"set", 3, "notes2.dat", "indiv2.dat"},
                  {"set", 4, "NOTES2.DATOLD", "INDIV2.DATOLD"},
                  {"set", 5, "NOTES2.DAT-2019", "notes2.dat~"}},
                 "set",
                 "set/notes2.dat",
                 "",
                 3},
        NameCase{"FilesDifferingInCase",
                 {{"set", 3, "notes2.dat", "indiv2.dat"}, {"set", 4, "Notes2.Dat", "Indiv2.Dat"}},
                 "set",
                 "",
                 "",
                 0},
        NameCase{"MissingIndividualsBesideABackup",
                 {{"set", 3, "notes2.dat", "indiv2.dat~"}},
                 "set",
                 "",
                 "set/INDIV2.DAT",
                 0},
        NameCase{"ComposedNameTypedInUtf8",
                 {{"caf\xC3\xA9", 3}, {"caf\x82", 4}},
                 "caf\xC3\xA9",
                 "caf\xC3\xA9/NOTES2.DAT",
                 "",
                 3,
                 true},
        NameCase{"DecomposedNameTypedComposed",
                 {{"cafe\xCC\x81", 3}, {"caf\x82", 4}},
                 "caf\xC3\xA9",
                 "cafe\xCC\x81/NOTES2.DAT",
                 "",
                 3,
                 true},
        NameCase{"NameNotValidUtf8", {{"caf\xE9", 3}}, "caf\xE9", "", "", 0, true},
        // Folders named as people name them, whatever DOS would make of the names.
        NameCase{"DotInALongName",
                 {{"Genealogy.bak", 3}, {"Genealogy", 4}},
                 "Genealogy.bak",
                 "Genealogy.bak/NOTES2.DAT",
                 "",
                 3},
        NameCase{"SeveralDots",
                 {{"paf.backup.2019", 3}, {"paf.backup", 4}},
                 "paf.backup.2019",
                 "paf.backup.2019/NOTES2.DAT",
                 "",
                 3},
        NameCase{"LeadingDot",
                 {{".wine/drive_c/PAF", 3}, {"wine/drive_c/PAF", 4}},
                 ".wine/drive_c/PAF",
                 ".wine/drive_c/PAF/NOTES2.DAT",
                 "",
                 3},
        NameCase{"CommaAndBlank",
                 {{"Smith, Ann", 3}, {"Smith Ann", 4}},
                 "Smith, Ann",
                 "Smith, Ann/NOTES2.DAT",
                 "",
                 3},
        NameCase{"ReleaseName",
                 {{"vornel10-1.2.0", 3}, {"vornel10-1", 4}},
                 "vornel10-1.2.0",
                 "vornel10-1.2.0/NOTES2.DAT",
                 "",
                 3},
        NameCase{"BlanksDotsAndParentheses",
                 {{"PAF 2.31 (old)", 3}, {"PAF 2.31", 4}},
                 "PAF 2.31 (old)",
                 "PAF 2.31 (old)/NOTES2.DAT",
                 "",
                 3},
        NameCase{"HundredCharacters",
                 {{std::string(100, 'g'), 3}, {std::string(8, 'g'), 4}},
                 std::string(100, 'g'),
                 std::string(100, 'g') + "/NOTES2.DAT",
                 "",
                 3},
        NameCase{"TrailingDot", {{"paf.", 3}, {"paf", 4}}, "paf.", "paf./NOTES2.DAT", "", 3},
        NameCase{"TrailingBlank", {{"paf ", 3}, {"paf", 4}}, "paf ", "paf /NOTES2.DAT", "", 3},
        // Names that name nothing still meet the DOS rules, and nothing is written.
        NameCase{"NameOfNothingWithDots", {{"no.such", 3}}, "no.such.name", "", "", 0},
        NameCase{"NameOfNothingWithAComma", {{"a b", 3}, {"ab", 4}}, "a,b", "", "", 0},
        // The literal path comes first: a folder named with quotes beside one without.
        NameCase{"FolderNamedInQuotes", {{"'q'", 3}, {"q", 4}}, "'q'", "'q'/NOTES2.DAT", "", 3},
        NameCase{"BytesInTheCLocale", {{"caf\x82", 4}}, "caf\x82", "caf\x82/NOTES2.DAT", "", 4}),
    CaseName{});

// A path as users paste it, typed in the folder that holds the tree, with HOME at its "home".
struct PastedCase {
  const char* name;
  std::vector<Placed> tree;
  std::function<std::string(const std::string& root)> typed;
  std::string repaired;    // "" when no reading names a data set
  bool uses_home = false;  // the Windows program reads its home from USERPROFILE instead
  bool literal = false;    // the path as typed names the data set
  friend void PrintTo(const PastedCase& c, std::ostream* os) { *os << c.name; }
};

class PastedPath : public ::testing::TestWithParam<PastedCase> {
 protected:
  ProcessEnd run(const std::string& input, std::vector<std::string> arguments = {}) {
    ProcessOptions options;
    options.arguments = std::move(arguments);
    options.prefix = {"/usr/bin/env", "LC_ALL=C"};
    options.working_folder = root_.path().string();
    options.environment = {{"HOME", (root_.path() / "home").string()}};
    return run_program(input, options);
  }
  testing_files::TempFolder root_;
};

TEST_P(PastedPath, EachWayInFindsTheDataSetAndChangesOnlyItsNotes) {
  const PastedCase& c = GetParam();
  if (c.uses_home && driving_windows_program()) {
    GTEST_SKIP() << "the Windows program's home folder is %USERPROFILE%";
  }
  for (const Placed& placed : c.tree) place(root_.path(), placed);
  const Tree before = read_tree(root_.path());
  const std::string typed = c.typed(root_.path().string());

  ProcessEnd check = run("", {"--check", typed});
  EXPECT_EQ(check.status, c.repaired.empty() ? 2 : 1) << check.output << check.errors;
  // The check names the folder it read, the path given or a reading of it.
  if (!c.repaired.empty()) {
    // On Windows the folder comes with its drive (Z: for the Linux root) and backslashes.
    std::string expected = (root_.path() / c.repaired).parent_path().string();
    std::string folder = check.output.substr(0, check.output.find(program_lines("\n")));
    if (driving_windows_program()) std::replace(folder.begin(), folder.end(), '\\', '/');
    EXPECT_TRUE(folder.starts_with("Folder: ") && folder.ends_with(expected)) << check.output;
  }
  EXPECT_EQ(read_tree(root_.path()), before) << "the check changed a file";

  ProcessEnd prompt = run("\n" + typed + "\nq\n");
  Tree after = read_tree(root_.path());
  for (const auto& [file, bytes] : before) {
    EXPECT_EQ(after.at(file) != bytes, file == c.repaired) << file;
  }
  EXPECT_EQ(after.size(), before.size()) << "a file was made";
  if (c.repaired.empty()) {
    // The not-found screen names the path as typed.
    EXPECT_NE(prompt.output.find("NOTES2.DAT not found in " + typed + "\\"), std::string::npos)
        << prompt.output;
    EXPECT_EQ(prompt.output.find("**** ALL DONE ****"), std::string::npos) << prompt.output;
  } else {
    EXPECT_NE(prompt.output.find("**** ALL DONE ****"), std::string::npos) << prompt.output;
  }

  // Given as the argument: the same folder, whose second repair writes the same bytes again.
  ProcessEnd given = run("\nq\n", {typed});
  EXPECT_EQ(given.status, 0) << given.errors;
  EXPECT_EQ(given.output.find("**** ALL DONE ****") != std::string::npos, !c.repaired.empty())
      << given.output;
  EXPECT_EQ(read_tree(root_.path()), after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PastedPath,
    ::testing::Values(
        PastedCase{"SingleQuotes",
                   {{"PAF files", 3}, {"PAF", 4}},
                   [](const std::string& root) { return "'" + root + "/PAF files'"; },
                   "PAF files/NOTES2.DAT"},
        PastedCase{"DoubleQuotesAndATrailingBlank",
                   {{"PAF files", 3}, {"PAF", 4}},
                   [](const std::string& root) { return "\"" + root + "/PAF files\" "; },
                   "PAF files/NOTES2.DAT"},
        PastedCase{"LeadingAndTrailingBlanks",
                   {{"paf", 3}},
                   [](const std::string& root) { return "  " + root + "/paf "; },
                   "paf/NOTES2.DAT"},
        PastedCase{"Tilde",
                   {{"home/paf", 3}, {"paf", 4}},
                   [](const std::string&) { return std::string("~/paf"); },
                   "home/paf/NOTES2.DAT",
                   true},
        PastedCase{"HomeVariable",
                   {{"home/paf", 3}, {"paf", 4}},
                   [](const std::string&) { return std::string("$HOME/paf"); },
                   "home/paf/NOTES2.DAT",
                   true},
        PastedCase{"PathOfTheNotesFile",
                   {{"paf", 3, "notes2.dat", "indiv2.dat"}},
                   [](const std::string& root) { return root + "/paf/notes2.dat"; },
                   "paf/notes2.dat"},
        PastedCase{"PathOfTheIndividualsFile",
                   {{"paf", 3}},
                   [](const std::string&) { return std::string("paf/INDIV2.DAT"); },
                   "paf/NOTES2.DAT"},
        PastedCase{"AllCombined",
                   {{"home/PAF files", 3}, {"PAF files", 4}},
                   [](const std::string&) { return std::string(" '~/PAF files/Notes2.dat' "); },
                   "home/PAF files/NOTES2.DAT",
                   true},
        // The literal path comes first.
        PastedCase{"FolderLiterallyNamedTilde",
                   {{"~", 3}, {"home", 4}},
                   [](const std::string&) { return std::string("~"); },
                   "~/NOTES2.DAT",
                   true,
                   true},
        PastedCase{"QuotedNameOfAFolderWithoutQuotes",
                   {{"q", 3}},
                   [](const std::string&) { return std::string("'q'"); },
                   "q/NOTES2.DAT"},
        PastedCase{"NoReadingNamesADataSet",
                   {{"paf", 3}},
                   [](const std::string& root) { return "'" + root + "/nowhere/paf' "; },
                   ""}),
    CaseName{});

// A home folder named with letters beyond ASCII (HOME on Linux; USERPROFILE on Windows, read
// there in UTF-16, as the ANSI code page's bytes would lose them): "~" reaches it typed at the
// prompt, given as the argument and given to --check, and only its notes change. A letter that
// code page 437 lacks cannot stand in the entry; "~" reaches that home folder by the host's own
// path all the same, never a folder named as the entry shows it or without the letter.
struct HomeCase {
  const char* name;
  std::string home;                 // in UTF-8
  std::vector<std::string> decoys;  // folders with a data set of 4 that must stay as they are
};

class NamedFolderHome : public ::testing::TestWithParam<HomeCase> {};

TEST_P(NamedFolderHome, TildeReachesTheHomeFolderTypedGivenAndChecked) {
  const HomeCase& c = GetParam();
  testing_files::TempFolder root;
  place(root.path(), {c.home + "/paf", 3});
  place(root.path(), {"paf", 4});
  for (const std::string& decoy : c.decoys) place(root.path(), {decoy + "/paf", 4});
  const Tree before = read_tree(root.path());
  const std::string home = (root.path() / c.home).string();
  std::string windows_home = "Z:" + home;
  std::replace(windows_home.begin(), windows_home.end(), '/', '\\');
  ProcessOptions options;
  options.prefix = {"/usr/bin/env", "LC_ALL=C.UTF-8"};
  options.working_folder = root.path().string();
  options.environment = {{"HOME", home}};
  options.windows_environment = {{"USERPROFILE", windows_home}};
  const std::string typed = driving_windows_program() ? "~\\paf" : "~/paf";

  options.arguments = {"--check", typed};
  ProcessEnd check = run_program("", options);
  EXPECT_EQ(check.status, 1) << check.output << check.errors;
  EXPECT_NE(check.output.find("Individuals: 3"), std::string::npos) << check.output;
  EXPECT_EQ(read_tree(root.path()), before) << "the check changed a file";

  options.arguments = {};
  ProcessEnd prompt = run_program("\n" + typed + "\nq\n", options);
  EXPECT_NE(prompt.output.find("**** ALL DONE ****"), std::string::npos) << prompt.output;
  const Tree after = read_tree(root.path());
  for (const auto& [file, bytes] : before) {
    EXPECT_EQ(after.at(file) != bytes, file == c.home + "/paf/NOTES2.DAT") << file;
  }
  EXPECT_EQ(after.size(), before.size()) << "a file was made";

  options.arguments = {typed};
  ProcessEnd given = run_program("\nq\n", options);
  EXPECT_EQ(given.status, 0) << given.errors;
  EXPECT_NE(given.output.find("**** ALL DONE ****"), std::string::npos) << given.output;
  EXPECT_EQ(read_tree(root.path()), after);
}

INSTANTIATE_TEST_SUITE_P(
    Homes, NamedFolderHome,
    ::testing::Values(HomeCase{"AnAccentedLetterOfCodePage437", "J\xC3\xBCrgen", {}},
                      HomeCase{"ALetterCodePage437Lacks", "S\xC3\xB8ren", {"S?ren", "Soren"}},
                      HomeCase{"ChineseLetters", "\xE5\xAE\xB6\xE8\xB0\xB1", {"??"}}),
    CaseName{});

// The Windows program takes a "\\?\" path as it stands: "\\?\Z:\...", with Z: wine's
// drive of the root, reaches the folder itself, dots and all, never one of drive C:.
TEST(NamedFolderOnWindows, AWindowsLiteralPathReachesTheFolderItself) {
  if (!driving_windows_program()) GTEST_SKIP() << "a path form of Windows";
  testing_files::TempFolder root;
  place(root.path(), {"Genealogy.bak", 3});
  place(root.path(), {"Genealogy", 4});
  const Tree before = read_tree(root.path());
  std::string windows_path = "\\\\?\\Z:" + root.path().string() + "/Genealogy.bak";
  for (char& c : windows_path) {
    if (c == '/') c = '\\';
  }
  ProcessOptions options;
  options.arguments = {windows_path};
  ProcessEnd end = run_program("\nq\n", options);
  EXPECT_EQ(end.status, 0) << end.output << end.errors;
  EXPECT_NE(end.output.find("**** ALL DONE ****"), std::string::npos) << end.output;
  const Tree after = read_tree(root.path());
  for (const auto& [file, bytes] : before) {
    EXPECT_EQ(after.at(file) != bytes, file == "Genealogy.bak/NOTES2.DAT") << file;
  }
}

// Started in a folder whose drive letter is lower case ("cd z:\\..." in cmd, or a shortcut's
// "Start in"), the Windows program finds the data set named relative to it, at the prompt, as
// the argument and for --check, and repairs it alone.
TEST(NamedFolderOnWindows, ACurrentFolderWithALowerCaseDriveLetterReachesTheDataSet) {
  if (!driving_windows_program()) GTEST_SKIP() << "drive letters are Windows'";
  testing_files::TempFolder root;
  place(root.path(), {"work/paf", 3});
  place(root.path(), {"paf", 4});
  const Tree before = read_tree(root.path());
  std::string current = "z:" + (root.path() / "work").string();
  std::replace(current.begin(), current.end(), '/', '\\');
  ProcessOptions options;
  options.windows_working_folder = current;

  options.arguments = {"--check", "paf"};
  ProcessEnd check = run_program("", options);
  EXPECT_EQ(check.status, 1) << check.output << check.errors;
  EXPECT_NE(check.output.find(program_lines("Individuals: 3\n")), std::string::npos)
      << check.output;
  EXPECT_EQ(read_tree(root.path()), before) << "the check changed a file";

  options.arguments = {};
  ProcessEnd prompt = run_program("\npaf\nq\n", options);
  EXPECT_NE(prompt.output.find("**** ALL DONE ****"), std::string::npos) << prompt.output;
  const Tree after = read_tree(root.path());
  for (const auto& [file, bytes] : before) {
    EXPECT_EQ(after.at(file) != bytes, file == "work/paf/NOTES2.DAT") << file;
  }

  options.arguments = {"paf"};
  ProcessEnd given = run_program("\nq\n", options);
  EXPECT_EQ(given.status, 0) << given.errors;
  EXPECT_NE(given.output.find("**** ALL DONE ****"), std::string::npos) << given.output;
  EXPECT_EQ(read_tree(root.path()), after);
}

// Typed at the prompt on a UTF-8 terminal, an accented name reaches the folder of that name,
// not one named by the code page 437 bytes of its letters.
TEST(NamedFolderOnTheTerminal, AnAccentedNameTypedAtThePromptIsRepaired) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  testing_files::TempFolder root;
  place(root.path(), {"G\xC3\xA9n\xC3\xA9"
                      "alogie",
                      3});
  place(root.path(), {"G\x82n\x82"
                      "alogie",
                      4});
  const Tree before = read_tree(root.path());
  TmuxSession session;
  session.run(program_shell_line() + "; echo $? > status", {{"LC_ALL", "C.UTF-8"}},
              root.path().string());
  ASSERT_TRUE(session.wait_for_text("Press any key to continue")) << session.screen_text();
  session.send_keys({"Enter"});
  ASSERT_TRUE(session.wait_for_text("Enter Drive:")) << session.screen_text();
  session.send_text(
      "G\xC3\xA9n\xC3\xA9"
      "alogie");
  ASSERT_TRUE(
      session.wait_for_text("G\xC3\xA9n\xC3\xA9"
                            "alogie"))
      << session.screen_text();
  session.send_keys({"Enter"});
  ASSERT_TRUE(session.wait_for_text("**** ALL DONE ****")) << session.screen_text();
  ASSERT_TRUE(session.wait_for_exit().has_value());
  EXPECT_EQ(file_text(root.path().string() + "/status"), "0\n");
  const Tree after = read_tree(root.path());
  for (const auto& [file, bytes] : before) {
    const bool named = file.starts_with("G\xC3\xA9n");
    EXPECT_EQ(after.at(file) != bytes, named && file.ends_with("NOTES2.DAT")) << file;
  }
}

// On the terminal, "vornel10 PATH" shows PATH in the path prompt's entry, the cursor after it;
// it is edited like a typed entry and taken with Enter. Here the path given lacks its last
// letter, which is typed before Enter; the folder named so, with dots and a comma, is repaired.
TEST(NamedFolderOnTheTerminal, TheArgumentFillsThePromptAndIsEditedThere) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  testing_files::TempFolder root;
  place(root.path(), {"Smith, Ann.paf.bak", 3});
  place(root.path(), {"Smith, Ann.paf.ba", 4});
  const Tree before = read_tree(root.path());
  TmuxSession session;
  session.run(program_shell_line() + " 'Smith, Ann.paf.ba'; echo $? > status",
              {{"LC_ALL", "C.UTF-8"}}, root.path().string());
  ASSERT_TRUE(session.wait_for_text("Press any key to continue")) << session.screen_text();
  session.send_keys({"Enter"});
  ASSERT_TRUE(session.wait_for_text("Enter Drive:\\path of your PAF Data Files: Smith, Ann.paf.ba"))
      << session.screen_text();
  session.send_text("k");
  ASSERT_TRUE(session.wait_for_text("Files: Smith, Ann.paf.bak")) << session.screen_text();
  session.send_keys({"Enter"});
  ASSERT_TRUE(session.wait_for_text("**** ALL DONE ****")) << session.screen_text();
  ASSERT_TRUE(session.wait_for_exit().has_value());
  EXPECT_EQ(file_text(root.path().string() + "/status"), "0\n");
  const Tree after = read_tree(root.path());
  for (const auto& [file, bytes] : before) {
    EXPECT_EQ(after.at(file) != bytes, file == "Smith, Ann.paf.bak/NOTES2.DAT") << file;
  }
}

// Folders whose names hold letters code page 437 lacks, given as the program's argument (a
// drop on the Windows program): the entry shows each such letter as "?", and taken as given
// the host's own path is used, for the check, the opens of NOTES2.DAT and INDIV2.DAT alike.
// Beside each lies a folder named as the entry shows it, and one of the same letters without
// the accent: neither is touched.
struct UnspellableCase {
  const char* name;
  std::string folder;                                         // in UTF-8
  std::string shown;                                          // as the entry shows it
  std::function<std::string(const std::string& root)> given;  // run in the root folder
  // The folder the plain lines after the last screen name; unset: the path given.
  std::function<std::string(const std::string& root)> named = nullptr;
  friend void PrintTo(const UnspellableCase& c, std::ostream* os) { *os << c.name; }
};

class UnspellableFolder : public ::testing::TestWithParam<UnspellableCase> {
 protected:
  ProcessEnd run(const std::string& input, std::vector<std::string> arguments,
                 std::vector<std::pair<std::string, std::string>> environment = {}) {
    ProcessOptions options;
    options.arguments = std::move(arguments);
    options.environment = std::move(environment);
    options.prefix = {"/usr/bin/env", "LC_ALL=C.UTF-8"};
    options.working_folder = root_.path().string();
    return run_program(input, options);
  }
  testing_files::TempFolder root_;
};

TEST_P(UnspellableFolder, TheArgumentReachesThatDataSetAloneAndRepairsItExactly) {
  const UnspellableCase& c = GetParam();
  place(root_.path(), {c.folder, 3});
  place(root_.path(), {c.shown, 4});
  place(root_.path(), {"Soren", 5});
  const Tree before = read_tree(root_.path());
  const std::string given = c.given(root_.path().string());

  ProcessEnd check = run("", {"--check", given});
  EXPECT_EQ(check.status, 1) << check.output << check.errors;
  EXPECT_NE(check.output.find(program_lines("Individuals: 3\n")), std::string::npos)
      << check.output;
  auto folder_line = [](const ProcessEnd& end) {
    std::string line = end.output.substr(0, end.output.find(program_lines("\n")));
    if (driving_windows_program()) std::replace(line.begin(), line.end(), '\\', '/');
    return line;
  };
  if (!driving_windows_program()) {
    EXPECT_EQ(folder_line(check), "Folder: " + (root_.path() / c.folder).string()) << check.output;
  } else {
    // The Windows program writes these tests' code page 437 bytes, "?" for each letter they
    // lack; into a file of UTF-8 the letters themselves. The folder is named with its drive
    // when the path given has one.
    auto names = [](const std::string& line, const std::filesystem::path& folder) {
      return line.starts_with("Folder: ") && line.ends_with(folder.string());
    };
    EXPECT_TRUE(names(folder_line(check), root_.path() / c.shown)) << check.output;
    ProcessEnd utf8 = run("", {"--check", given}, {{"VORNEL10_CODE_PAGE", ""}});
    EXPECT_EQ(utf8.status, 1) << utf8.output << utf8.errors;
    EXPECT_TRUE(names(folder_line(utf8), root_.path() / c.folder)) << utf8.output;
  }
  EXPECT_EQ(read_tree(root_.path()), before) << "the check changed a file";

  // The banner's key; the path is the argument. The Windows program writes into these tests'
  // files in UTF-8, as it does into any file unless code page 437 bytes are asked for.
  ProcessEnd repair = run("\n", {given}, {{"VORNEL10_CODE_PAGE", ""}});
  EXPECT_EQ(repair.status, 0) << repair.output << repair.errors;
  std::string shown = given;
  shown.replace(shown.find(c.folder), c.folder.size(), c.shown);
  EXPECT_NE(repair.output.find("Files: " + shown), std::string::npos) << repair.output;
  EXPECT_NE(repair.output.find("**** ALL DONE ****"), std::string::npos) << repair.output;
  // The plain lines name the folder repaired as the host spells it.
  const std::string named = c.named ? c.named(root_.path().string()) : given;
  EXPECT_NE(repair.errors.find("vornel10: Repaired the notes in " + named + ": 3 individuals"),
            std::string::npos)
      << repair.errors;
  const Tree after = read_tree(root_.path());
  const std::string repaired = c.folder + "/NOTES2.DAT";
  for (const auto& [file, bytes] : before) {
    if (file == repaired) {
      EXPECT_EQ(after.at(file), dataset::expected_repair(data_set(3)).notes) << file;
    } else {
      EXPECT_EQ(after.at(file), bytes) << file << " changed";
    }
  }
  EXPECT_EQ(after.size(), before.size()) << "a file was made";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnspellableFolder,
    ::testing::Values(
        UnspellableCase{"LetterOfADanishName", "S\xC3\xB8ren", "S?ren",
                        [](const std::string& root) { return root + "/S\xC3\xB8ren"; }},
        UnspellableCase{"ChineseName", "\xE5\xAE\xB6\xE8\xB0\xB1", "??",
                        [](const std::string& root) { return root + "/\xE5\xAE\xB6\xE8\xB0\xB1"; }},
        UnspellableCase{"RelativeToTheWorkingFolder", "S\xC3\xB8ren", "S?ren",
                        [](const std::string&) { return std::string("S\xC3\xB8ren"); }},
        // A file manager's drop: in quotes, with a blank after, the path of NOTES2.DAT itself.
        UnspellableCase{
            "DroppedNotesFileInQuotes", "\xE5\xAE\xB6\xE8\xB0\xB1", "??",
            [](const std::string& root) {
              return "'" + root + "/\xE5\xAE\xB6\xE8\xB0\xB1/NOTES2.DAT' ";
            },
            [](const std::string& root) { return root + "/\xE5\xAE\xB6\xE8\xB0\xB1"; }}),
    CaseName{});

// Such a folder that holds no data set meets the not-found screen, which names it as the entry
// shows it; the check cannot read it; nothing is written or made, beside it either.
TEST(UnspellableFolderWithoutADataSet, MeetsTheNotFoundScreenAndNothingIsWritten) {
  testing_files::TempFolder root;
  place(root.path(), {"S?rensen", 3});
  std::filesystem::create_directories(root.path() / "S\xC3\xB8rensen");
  const Tree before = read_tree(root.path());
  const std::string given = root.path().string() + "/S\xC3\xB8rensen";
  ProcessOptions options;
  options.prefix = {"/usr/bin/env", "LC_ALL=C.UTF-8"};
  options.arguments = {"--check", given};
  ProcessEnd check = run_program("", options);
  EXPECT_EQ(check.status, 2) << check.output << check.errors;
  options.arguments = {given};
  ProcessEnd repair = run_program("\nq\n", options);
  EXPECT_EQ(repair.status, 0) << repair.output << repair.errors;
  EXPECT_NE(repair.output.find("NOTES2.DAT not found in " + root.path().string() + "/S?rensen\\"),
            std::string::npos)
      << repair.output;
  EXPECT_EQ(repair.output.find("**** ALL DONE ****"), std::string::npos) << repair.output;
  EXPECT_EQ(read_tree(root.path()), before);
  EXPECT_TRUE(std::filesystem::is_empty(root.path() / "S\xC3\xB8rensen")) << "a file was made";
}

// On the terminal the argument fills the prompt as the screen can show it. Taken with Enter as
// it stands it reaches the folder given; edited, the entry is taken as typed.
TEST(UnspellableFolderOnTheTerminal, TakenAsGivenTheFolderGivenEditedTheFolderTyped) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  testing_files::TempFolder root;
  place(root.path(), {"\xE5\xAE\xB6\xE8\xB0\xB1", 3});
  place(root.path(), {"??", 4});
  place(root.path(), {"jiapu", 5});
  const Tree before = read_tree(root.path());
  auto run_with_keys = [&](const std::function<void(TmuxSession&)>& edit) {
    TmuxSession session;
    session.run(program_shell_line() + " \xE5\xAE\xB6\xE8\xB0\xB1; echo $? > status",
                {{"LC_ALL", "C.UTF-8"}}, root.path().string());
    ASSERT_TRUE(session.wait_for_text("Press any key to continue")) << session.screen_text();
    session.send_keys({"Enter"});
    ASSERT_TRUE(session.wait_for_text("Enter Drive:\\path of your PAF Data Files: ??"))
        << session.screen_text();
    edit(session);
    session.send_keys({"Enter"});
    ASSERT_TRUE(session.wait_for_text("**** ALL DONE ****")) << session.screen_text();
    ASSERT_TRUE(session.wait_for_exit().has_value());
    EXPECT_EQ(file_text(root.path().string() + "/status"), "0\n");
  };

  run_with_keys([](TmuxSession&) {});
  const Tree as_given = read_tree(root.path());
  for (const auto& [file, bytes] : before) {
    EXPECT_EQ(as_given.at(file) != bytes, file == "\xE5\xAE\xB6\xE8\xB0\xB1/NOTES2.DAT") << file;
  }

  run_with_keys([](TmuxSession& session) {
    session.send_keys({"BSpace", "BSpace"});
    session.send_text("jiapu");
    ASSERT_TRUE(session.wait_for_text("Files: jiapu")) << session.screen_text();
  });
  const Tree edited = read_tree(root.path());
  for (const auto& [file, bytes] : as_given) {
    EXPECT_EQ(edited.at(file) != bytes, file == "jiapu/NOTES2.DAT") << file;
  }
}

}  // namespace
}  // namespace vornel::testing
