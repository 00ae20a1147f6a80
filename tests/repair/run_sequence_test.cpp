// Whole runs of the program up to the hand-over: the banner, the path prompt, the existence
// check of NOTES2.DAT and the not-found screen with its choice.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "repair/screen_texts.h"
#include "services/model/key_codes.h"
#include "tests/repair/case_name.h"
#include "tests/repair/program_run.h"
#include "tools/dataset/files.h"
#include "tools/dataset/layout.h"

namespace vornel::testing {
namespace {

const std::string kPrompt{screen::kPathPrompt};

// Columns count from 1, so column 30 means 29 blanks before the text.
std::string at_column(int column, const std::string& text) {
  return std::string(static_cast<std::size_t>(column - 1), ' ') + text;
}

// Screen rows come back without trailing blanks, so an expected row that ends in a typed blank has
// to lose it too.
std::string trimmed(std::string text) {
  while (text.ends_with(' ')) text.pop_back();
  return text;
}

// A count of 0 still creates the file, which sets an empty file apart from a missing one.
void write_bytes(const std::filesystem::path& path, std::size_t count) {
  std::ofstream(path, std::ios::binary) << std::string(count, 'n');
}

TEST(Banner, RowsAndCursorAtTheKeyWait) {
  ProgramRun program;
  program.keys.end_input();  // the run ends at the banner's key wait, with nothing repaired

  EXPECT_EQ(program.run().exit_status, 1);

  const std::vector<std::pair<int, std::string>> rows = {
      {4, ""},
      {5, at_column(30, "VORNEL10.EXE")},
      {6, at_column(25, "Version 1.2, 1 Sep 1994")},
      {7, at_column(16, "vornel10, by the vornel10 developers")},
      {8, ""},
      {9, ""},
      {10, "          Removes extraneous characters from last record in each"},
      {11, "          Individuals notepad.  Restores record to original format."},
      {12, ""},
      {13, "          Press any key to continue....."},
      {14, ""}};
  for (const auto& [number, text] : rows) EXPECT_EQ(program.row(number), text) << "row " << number;
  // The cursor waits at the start of the row below the "Press any key" line.
  EXPECT_EQ(program.sink.screen().cursor_row(), 14);
  EXPECT_EQ(program.sink.screen().cursor_column(), 1);
}

TEST(Banner, AnyKeyEndsTheWaitAndArmsTheTrap) {
  ProgramRun program;
  // F1 has to count as a single key. Anything left over from it would land in the path entry, and
  // row 3 would no longer show a bare backslash.
  program.keys.type({key::extended(key::kF1), "\r", "q"});  // F1, an empty entry, then quit
  EXPECT_EQ(program.run().exit_status, 0);
  EXPECT_TRUE(program.errors.trap_armed());
  EXPECT_EQ(program.row(3), "NOTES2.DAT not found in \\");
}

// Both functions take the folder because its name is only known once the test has made it. prepare
// fills the folder before the program starts; entry may differ from the folder's plain path.
struct NotFoundCase {
  const char* name;
  friend void PrintTo(const NotFoundCase& c, std::ostream* os) { *os << c.name; }
  std::function<std::string(const TempFolder&)> entry;  // typed at the prompt
  std::function<void(const TempFolder&)> prepare;
};

class NotFound : public ::testing::TestWithParam<NotFoundCase> {};

TEST_P(NotFound, ShowsTheScreenAndQuits) {
  TempFolder folder;
  GetParam().prepare(folder);
  const std::string entry = GetParam().entry(folder);
  ProgramRun program;
  program.type_path(entry).type({"q"});

  EXPECT_EQ(program.run().exit_status, 0);

  // The program adds a backslash only where the entry lacks one. Blanks around the entry are kept,
  // so " /x " is shown as " /x \" and needs no trimming here, unlike the prompt row.
  std::string data_path = entry.ends_with('\\') ? entry : entry + '\\';
  EXPECT_EQ(program.row(1), trimmed(kPrompt + entry));
  EXPECT_EQ(program.row(2), "");
  EXPECT_EQ(program.row(3), "NOTES2.DAT not found in " + data_path);
  EXPECT_EQ(program.row(4), "");
  EXPECT_EQ(program.row(5), "Press <R>enter or <Q>uit");
  EXPECT_EQ(program.sink.screen().cursor_row(), 6);
  EXPECT_EQ(program.sink.screen().cursor_column(), 1);
  // STANDBY belongs to the screen of the pass. Searching the whole output, not just the rows left
  // on the screen, shows that the pass never started.
  EXPECT_EQ(program.transcript().find("STANDBY"), std::string::npos);
}

const auto kFolder = [](const TempFolder& f) { return f.typed(); };
const auto kNothing = [](const TempFolder&) {};

// Notes files of 0 and 1 bytes count as not found; the smallest that passes has 2 bytes, which the
// ExistenceCheck test covers.
INSTANTIATE_TEST_SUITE_P(
    Cases, NotFound,
    ::testing::Values(
        NotFoundCase{"EmptyFolder", kFolder, kNothing},
        NotFoundCase{"OnlyIndividuals", kFolder,
                     [](const TempFolder& f) { write_bytes(f.path() / "INDIV2.DAT", 184); }},
        NotFoundCase{"NotesOfNoByte", kFolder,
                     [](const TempFolder& f) { write_bytes(f.path() / "NOTES2.DAT", 0); }},
        NotFoundCase{"NotesOfOneByte", kFolder,
                     [](const TempFolder& f) { write_bytes(f.path() / "NOTES2.DAT", 1); }},
        NotFoundCase{"NotesIsADirectory", kFolder,
                     [](const TempFolder& f) {
                       // The name exists but is no file, so a check for the name alone would
                       // wrongly go on to the pass.
                       std::filesystem::create_directory(f.path() / "NOTES2.DAT");
                     }},
        NotFoundCase{"MissingDirectory", [](const TempFolder& f) { return f.typed() + "/gone"; },
                     kNothing},
        // A plus in a name that names nothing is a bad DOS name, whatever lies beside it.
        NotFoundCase{"PlusInANameOfNothing", [](const TempFolder& f) { return f.typed() + "/a+b"; },
                     [](const TempFolder& f) {
                       // Both neighbours hold a notes file large enough to pass the check. If the
                       // plus were turned into a blank or dropped, one of them would be found and
                       // the not-found screen would not appear.
                       std::filesystem::create_directory(f.path() / "a b");
                       write_bytes(f.path() / "a b" / "NOTES2.DAT", 512);
                       std::filesystem::create_directory(f.path() / "ab");
                       write_bytes(f.path() / "ab" / "NOTES2.DAT", 512);
                     }},
        NotFoundCase{"EntryEndingInABackslash",
                     [](const TempFolder& f) { return f.typed() + "\\"; }, kNothing},
        NotFoundCase{"BlanksAroundTheEntry",
                     [](const TempFolder& f) { return " " + f.typed() + " "; }, kNothing}),
    CaseName{});

// Typing nothing leaves just Enter at the prompt. The result depends on the root itself holding no
// NOTES2.DAT. The capital Q also covers the other case of the quit key.
TEST(NotFound, EmptyEntryLooksInTheRootAndShowsOneBackslash) {
  ProgramRun program;
  program.type_path("").type({"Q"});
  EXPECT_EQ(program.run().exit_status, 0);
  EXPECT_EQ(program.row(3), "NOTES2.DAT not found in \\");
}

TEST(NotFound, OtherKeysAreIgnoredUntilQuit) {
  TempFolder folder;
  ProgramRun program;
  program.type_path(folder.typed())
      .type({"x", key::extended(key::kF1), "\r", " ", "\x03", key::extended(key::kUp), "q"});
  EXPECT_EQ(program.run().exit_status, 0);
  // All the keys were read, so the ignored ones were consumed one by one up to the q; row 6 shows
  // that none of them was echoed.
  EXPECT_EQ(program.keys.keys_left(), 0u);
  EXPECT_EQ(program.row(5), "Press <R>enter or <Q>uit");
  EXPECT_EQ(program.row(6), "");
}

TEST(NotFound, ADataPathLongerThan56StartsOnTheNextRow) {
  TempFolder folder;
  // "NOTES2.DAT not found in " takes 24 of the 80 columns, which leaves 56 for the path. Under
  // /tmp the folder has 13 characters, so the entry has 64 and cannot fit on that row.
  const std::string entry = folder.typed() + "/" + std::string(50, 'a');
  ProgramRun program;
  program.type_path(entry).type({"q"});
  EXPECT_EQ(program.run().exit_status, 0);
  const std::string typed = kPrompt + entry;
  EXPECT_EQ(program.row(1), typed.substr(0, 80));
  EXPECT_EQ(program.row(2), typed.substr(80));
  EXPECT_EQ(program.row(3), "");
  // The prompt and entry wrap onto row 2, which moves this message from row 3 to 4; the path on a
  // row of its own moves the choice on to row 7. The blank after "in" is trimmed by row().
  EXPECT_EQ(program.row(4), "NOTES2.DAT not found in");
  EXPECT_EQ(program.row(5), entry + "\\");
  EXPECT_EQ(program.row(6), "");
  EXPECT_EQ(program.row(7), "Press <R>enter or <Q>uit");
}

TEST(NotFound, ReenterClearsTheScreenAndAsksAgain) {
  TempFolder first;
  TempFolder second;
  ProgramRun program;
  program.type_path(first.typed()).type({"r"});
  // type_path would type the banner's key first, but the banner is not shown again after R, so
  // that key would end up in the second entry.
  program.keys.type_bytes(second.typed());
  program.keys.type({"\r", "Q"});
  EXPECT_EQ(program.run().exit_status, 0);
  // Only the second path stands after the prompt, so the screen was cleared and not written on
  // below the first attempt.
  EXPECT_EQ(program.row(1), kPrompt + second.typed());
  EXPECT_EQ(program.row(3), "NOTES2.DAT not found in " + second.typed() + "\\");
  EXPECT_EQ(program.row(6), "");
}

TEST(NotFound, ReenterThenAGoodPathRunsThePass) {
  TempFolder empty;
  TempFolder good;
  dataset::DataSet set = dataset::blank_data_set(1, 1);
  dataset::set_notes_pointer(set, 1, 1);
  // The explicit length of 14 (5 + 3 + 6) keeps the NULs and "strays"; without it the view would
  // end after "notes".
  dataset::set_block(set, 1, 0, std::string_view{"notes\0\0\0strays", 14});
  write_set(good, set);
  ProgramRun program;
  program.type_path(empty.typed()).type({"r"});
  program.keys.type_bytes(good.typed());
  program.keys.type({"\r"});

  EXPECT_EQ(program.run().exit_status, 0);

  EXPECT_TRUE(program.errors.trap_armed());
  EXPECT_EQ(program.shown_rins(), std::vector<int>{1});
  // The mark starts at position 6, so everything after "notes" has to be NUL up to the end of the
  // text.
  dataset::Bytes expected(dataset::kTextSize, 0);
  std::copy_n("notes", 5, expected.begin());
  EXPECT_EQ(dataset::block_text(read_set(good), 1), expected);
}

TEST(ExistenceCheck, TwoByteNotesPassesAndAMissingIndividualsFileIsCreatedEmpty) {
  TempFolder folder;
  // Two bytes are enough for the existence check, though they hold no whole block.
  write_bytes(folder.path() / "NOTES2.DAT", 2);
  ProgramRun program;
  program.type_path(folder.typed());

  // The screens end as a finished run's; the status and the plain words say nothing was done.
  EXPECT_EQ(program.run().exit_status, 1);
  // Asserted rather than expected, because the next line reads the first note.
  ASSERT_EQ(program.errors.notes().lines().size(), 1u);
  EXPECT_NE(program.errors.notes().lines()[0].find("INDIV2.DAT was missing"), std::string::npos);

  EXPECT_EQ(program.row(4), at_column(32, "**** STANDBY ****"));
  EXPECT_EQ(program.row(6), at_column(26, "Checking Notes for RIN#"));
  EXPECT_EQ(program.row(8), at_column(32, "**** ALL DONE ****"));
  EXPECT_TRUE(program.shown_rins().empty());
  // The pass had no individual to visit, so the short notes file must not be padded to a whole
  // block.
  EXPECT_EQ(std::filesystem::file_size(folder.path() / "NOTES2.DAT"), 2u);
  ASSERT_TRUE(std::filesystem::exists(folder.path() / "INDIV2.DAT"));
  EXPECT_EQ(std::filesystem::file_size(folder.path() / "INDIV2.DAT"), 0u);
}

}  // namespace
}  // namespace vornel::testing
