// The readings of a path entry, in the order they are tried, for paths as users paste them.
#include "repair/path_readings.h"

#include <gtest/gtest.h>

#include "tests/repair/case_name.h"

namespace vornel {
namespace {

// Checks how one typed or pasted path entry unfolds into the list of paths worth trying. The entry
// itself comes first, and each later reading is made from the one before it by taking off quotes
// or blanks, by putting in the home folder, or by dropping a data file's name. A step that changes
// nothing adds no reading, so a plain path yields a list of one.
struct ReadingsCase {
  const char* name;
  friend void PrintTo(const ReadingsCase& c, std::ostream* os) { *os << c.name; }
  Text entry;
  std::vector<Text> readings;  // after the entry itself
};

class PathReadings : public ::testing::TestWithParam<ReadingsCase> {};

TEST_P(PathReadings, TheEntryFirstThenEachReadingBuiltOnTheOneBefore) {
  // The second member is the spelling of the home variable that is recognised at the start of an
  // entry.
  const HomeFolder home{"/home/ann", "$HOME"};
  std::vector<Text> expected{GetParam().entry};
  expected.insert(expected.end(), GetParam().readings.begin(), GetParam().readings.end());
  EXPECT_EQ(path_readings(GetParam().entry, home), expected);
}

// The combined case shows the order: blanks and the quotes inside them go in one step, then the
// tilde becomes /home/ann, then Notes2.dat is dropped, whatever its case. Blanks inside the quotes
// take a reading of their own, because a folder name may really hold them. Dropping the file name
// must keep the folder's meaning: "C:NOTES2.DAT" becomes "C:.", the current folder of that drive,
// but "C:\NOTES2.DAT" keeps its backslash and stays the root.
INSTANTIATE_TEST_SUITE_P(
    Cases, PathReadings,
    ::testing::Values(
        ReadingsCase{"PlainPathHasNoOtherReading", "/home/ann/paf", {}},
        ReadingsCase{"SingleQuotes", "'/home/ann/PAF files'", {"/home/ann/PAF files"}},
        ReadingsCase{"DoubleQuotes", "\"C:\\Users\\Ann\\PAF\"", {"C:\\Users\\Ann\\PAF"}},
        ReadingsCase{"UnpairedQuoteStays", "'/home/ann/paf", {}},
        ReadingsCase{"MixedQuotesStay", "'/home/ann/paf\"", {}},
        ReadingsCase{"TrailingBlank", "/home/ann/paf ", {"/home/ann/paf"}},
        ReadingsCase{"BlanksAndTabAround", " \t/home/ann/paf  ", {"/home/ann/paf"}},
        ReadingsCase{"QuotesThenABlank", "'/home/ann/PAF files' ", {"/home/ann/PAF files"}},
        ReadingsCase{
            "BlanksInsideQuotes", "' /home/ann/paf '", {" /home/ann/paf ", "/home/ann/paf"}},
        ReadingsCase{"Tilde", "~/paf", {"/home/ann/paf"}},
        ReadingsCase{"TildeAlone", "~", {"/home/ann"}},
        ReadingsCase{"TildeBackslash", "~\\paf", {"/home/ann\\paf"}},
        ReadingsCase{"TildeOfAnotherUserStays", "~bob/paf", {}},
        ReadingsCase{"HomeVariable", "$HOME/paf", {"/home/ann/paf"}},
        ReadingsCase{"LongerVariableStays", "$HOMEPATH/paf", {}},
        ReadingsCase{"TildeInTheMiddleStays", "/x/~/paf", {}},
        ReadingsCase{"NotesFile", "/home/ann/paf/NOTES2.DAT", {"/home/ann/paf"}},
        ReadingsCase{"IndividualsFileInLowerCase", "/home/ann/paf/indiv2.dat", {"/home/ann/paf"}},
        ReadingsCase{"NotesFileAlone", "notes2.dat", {"."}},
        ReadingsCase{"NotesFileOnADrive", "C:NOTES2.DAT", {"C:."}},
        ReadingsCase{"NotesFileInTheRoot", "C:\\NOTES2.DAT", {"C:\\"}},
        ReadingsCase{"NotesFileInTheHostRoot", "/NOTES2.DAT", {"/"}},
        ReadingsCase{"BackupCopyIsNoDataFile", "/home/ann/paf/NOTES2.DAT.old", {}},
        ReadingsCase{
            "AllCombined",
            " '~/PAF files/Notes2.dat' ",
            {"~/PAF files/Notes2.dat", "/home/ann/PAF files/Notes2.dat", "/home/ann/PAF files"}},
        ReadingsCase{"FolderLiterallyInQuotes", "'q'", {"q"}},
        ReadingsCase{"QuotesAroundNothingGiveNoReading", "''", {}}),
    testing::CaseName{});

TEST(PathReadings, WindowsSpellingOfTheHomeVariable) {
  const HomeFolder home{"C:\\Users\\Ann", "%USERPROFILE%"};
  EXPECT_EQ(path_readings("%USERPROFILE%\\PAF", home),
            (std::vector<Text>{"%USERPROFILE%\\PAF", "C:\\Users\\Ann\\PAF"}));
  // Just the spelling held in the HomeFolder is expanded, so $HOME is an ordinary folder name
  // here.
  EXPECT_EQ(path_readings("$HOME\\PAF", home), (std::vector<Text>{"$HOME\\PAF"}));
}

// With no home folder to put in, the tilde has to stay; dropping it would turn "~/paf" into
// "/paf", a different folder.
TEST(PathReadings, AnUnknownHomeFolderExpandsNothing) {
  EXPECT_EQ(path_readings("~/paf", HomeFolder{}), (std::vector<Text>{"~/paf"}));
}

}  // namespace
}  // namespace vornel
