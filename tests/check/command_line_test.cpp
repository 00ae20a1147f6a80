// The command line: the options and their forms, the mistakes, and the texts shown.
#include "repair/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/repair/case_name.h"

namespace vornel {
namespace {

// Checks how an argument list becomes a Command, and the version, help and usage texts. Each row
// of the table gives the arguments and the complete Command expected from them, so mistakes are
// compared down to their message. The text tests look for the parts that must be present, some of
// which depend on the platform, and compare the usage text in full.
struct ParseCase {
  const char* name;
  friend void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }
  // The arguments without the program's name, which is why an empty list stands for a plain start
  // that repairs.
  std::vector<std::string_view> arguments;
  Command command;
};

class ParseCommandLine : public ::testing::TestWithParam<ParseCase> {};

// Compares the whole Command, so a field that a row leaves out must still have its default value
// after parsing.
TEST_P(ParseCommandLine, GivesTheCommand) {
  EXPECT_EQ(parse_command_line(GetParam().arguments), GetParam().command);
}

using K = CommandKind;

// Without field names the values are the kind, the path to check and the message of a mistake. A
// mistake wins over --help, and --help wins over the other options. Options may be shortened, as
// in --ch or --vers. --check takes the next argument whatever it looks like, so "--check --help"
// checks a path named --help, and "--check=" gives an empty path rather than a missing one. The
// log of --keys must be attached with '=', since a separate argument counts as a stray path. After
// "--" everything is a path.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseCommandLine,
    ::testing::Values(
        ParseCase{"NoArgumentsRepairs", {}, {K::kRepair}},
        ParseCase{"CheckWithPath", {"--check", "/home/ann/paf"}, {K::kCheck, "/home/ann/paf"}},
        ParseCase{"CheckWithAttachedPath", {"--check=D:\\PAF"}, {K::kCheck, "D:\\PAF"}},
        ParseCase{
            "CheckTakesAPathThatLooksLikeAnOption", {"--check", "--help"}, {K::kCheck, "--help"}},
        ParseCase{"CheckWithEmptyPath", {"--check="}, {K::kCheck, ""}},
        ParseCase{"Abbreviation", {"--ch", "x"}, {K::kCheck, "x"}},
        ParseCase{"Keys", {"--keys"}, {K::kKeys}},
        ParseCase{"KeysWithALog",
                  {"--ke=/tmp/keys.log"},
                  {.kind = K::kKeys, .keys_log = "/tmp/keys.log"}},
        ParseCase{"KeysWithCheck",
                  {"--keys", "--check", "x"},
                  {K::kUsageError, "", "--check and --keys exclude each other"}},
        ParseCase{"Help", {"--help"}, {K::kHelp}}, ParseCase{"Version", {"--vers"}, {K::kVersion}},
        ParseCase{"HelpWinsOverTheOthers", {"--version", "--check", "x", "--help"}, {K::kHelp}},
        ParseCase{"DoubleDashAlone", {"--"}, {K::kRepair}},
        ParseCase{
            "UnknownOption", {"--repair"}, {K::kUsageError, "", "unrecognized option '--repair'"}},
        ParseCase{"ShortOption", {"-h"}, {K::kUsageError, "", "unrecognized option '-h'"}},
        ParseCase{"OptionAfterDoubleDashIsThePath",
                  {"--", "--help"},
                  {.kind = K::kRepair, .path = "--help"}},
        ParseCase{"PathRepairs", {"/home/ann/paf"}, {.kind = K::kRepair, .path = "/home/ann/paf"}},
        ParseCase{"PathOfADroppedFile",
                  {"C:\\Users\\Ann\\PAF Files\\NOTES2.DAT"},
                  {.kind = K::kRepair, .path = "C:\\Users\\Ann\\PAF Files\\NOTES2.DAT"}},
        ParseCase{"DashAloneIsThePath", {"-"}, {.kind = K::kRepair, .path = "-"}},
        ParseCase{"TwoPaths",
                  {"/home/ann/paf", "/home/bob/paf"},
                  {K::kUsageError, "", "unexpected argument '/home/bob/paf'"}},
        ParseCase{"PathWithCheck",
                  {"/home/ann/paf", "--check", "x"},
                  {K::kUsageError, "", "unexpected argument '/home/ann/paf'"}},
        ParseCase{"PathWithKeys",
                  {"--keys", "/home/ann/paf"},
                  {K::kUsageError, "", "unexpected argument '/home/ann/paf'"}},
        ParseCase{"MistakeWinsOverHelp",
                  {"--help", "extra"},
                  {K::kUsageError, "", "unexpected argument 'extra'"}},
        ParseCase{"CheckWithoutPath",
                  {"--check"},
                  {K::kUsageError, "", "option '--check' requires an argument"}},
        ParseCase{"CheckWithSummary",
                  {"--check", "/srv/paf", "--summary"},
                  {.kind = K::kCheck, .check_path = "/srv/paf", .summary = true}},
        ParseCase{"SummaryBeforeCheck",
                  {"--summary", "--check", "/srv/paf"},
                  {.kind = K::kCheck, .check_path = "/srv/paf", .summary = true}},
        ParseCase{"SummaryWithoutCheck",
                  {"--summary"},
                  {K::kUsageError, "", "--summary goes with --check PATH"}},
        ParseCase{"CheckTwice",
                  {"--check", "a", "--check=b"},
                  {K::kUsageError, "", "option '--check' is given more than once"}},
        ParseCase{"ArgumentToHelp",
                  {"--help=all"},
                  {K::kUsageError, "", "option '--help' takes no argument"}},
        ParseCase{"ThreeDashes", {"---"}, {K::kUsageError, "", "unrecognized option '---'"}}),
    testing::CaseName{});

TEST(CommandLineTexts, VersionIsTheGnuFormWithTheLicence) {
  const Text version = version_text();
  // Fixes the name and the version number at the very start, so a new version number has to be
  // entered here too.
  EXPECT_TRUE(version.starts_with("vornel10 1.2\nRepairs the notes file"));
#ifdef _WIN32
  // The licence lies beside the exe in the ZIP.
  const char* const licence_place = "LICENSE.txt";
#else
  // Other systems keep the licence in the documentation folder, and the text has to name the place
  // that fits the platform it was built for.
  const char* const licence_place = "share/doc/vornel10/copyright";
#endif
  // The newline in front of a part demands that it begins a line; the parts without one may stand
  // anywhere in the text.
  for (const char* part : {"\nCopyright (c) 2026 the vornel10 developers\n", "\nMIT License",
                           "LICENSE", licence_place, "NO WARRANTY"}) {
    EXPECT_NE(version.find(part), Text::npos) << part;
  }
  // Together with the check of the ending this means six lines, the last one closed by a full stop
  // and a line end. A line added to the text must be counted here.
  EXPECT_EQ(std::count(version.begin(), version.end(), '\n'), 6);
  EXPECT_TRUE(version.ends_with(".\n"));
}

TEST(CommandLineTexts, HelpNamesEveryOptionAndTheExitStatuses) {
  const Text help = help_text();
  EXPECT_TRUE(help.starts_with("Usage: vornel10 [PATH]\n"));
  // Only the presence of each part is checked, so the help can be reworded freely as long as these
  // options, statuses and names stay in it.
  for (const char* part : {"--check PATH", "--keys[=LOG]", "--help", "--version",
                           "Exit status:", "128+N", "quotes", "~", "$HOME", "NOTES2.DAT"}) {
    // The part is added to the message, because a failed search alone would not show which one is
    // missing.
    EXPECT_NE(help.find(part), Text::npos) << part;
  }
#ifdef _WIN32
  // The code page setting and this redirection example are expected only in the Windows help;
  // elsewhere the example writes to log.txt.
  EXPECT_NE(help.find("VORNEL10_CODE_PAGE=437"), Text::npos);
  EXPECT_NE(help.find("vornel10 > out.txt"), Text::npos);
#else
  EXPECT_NE(help.find("vornel10 > log.txt"), Text::npos);
#endif
}

TEST(CommandLineTexts, UsageSaysWhatIsWrongAndWhereHelpIs) {
  // The message passed in appears behind the program's name, and each of the three lines ends with
  // a line end, so the caller need not add one.
  EXPECT_EQ(
      usage_text("unrecognized option '-h'"),
      "vornel10: unrecognized option '-h'\n"
      "Usage: vornel10 [PATH | --check PATH [--summary] | --keys[=LOG] | --help | --version]\n"
      "Try 'vornel10 --help' for more information.\n");
}

}  // namespace
}  // namespace vornel
