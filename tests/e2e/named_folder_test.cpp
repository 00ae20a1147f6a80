// The real program touches only the data set the user named: folders whose names share a DOS
// form, backup copies beside the data files, names that differ only in case, accented names in
// composed and decomposed form. Each case runs a repair (typed on redirected input) and a
// --check with the same path, over a tree of several data sets, and compares every file of the
// tree before and after.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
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
    EXPECT_NE(check.output.find("Individuals: " + std::to_string(c.check_individuals) + "\n"),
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
        NameCase{"BytesInTheCLocale", {{"caf\x82", 4}}, "caf\x82", "caf\x82/NOTES2.DAT", "", 4}),
    CaseName{});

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

}  // namespace
}  // namespace vornel::testing
