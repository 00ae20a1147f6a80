// Tests of DOS name normalisation, the device names and the directory form of host names.
#include "services/model/dos_names.h"

#include <gtest/gtest.h>

#include "services/runtime/run_error.h"
#include "tests/files/case_names.h"
#include "tests/support/case_words.h"

namespace vornel {
namespace {

// C: stands in \HOME\ANN, D: at its root; other drives have no current directory.
std::optional<Text> current_directory(char drive) {
  // The directory comes without its drive letter: "notes2.dat" on drive C becomes
  // C:\HOME\ANN\NOTES2.DAT, and "D:paf" becomes D:\PAF.
  if (drive == 'C') return Text("\\HOME\\ANN");
  if (drive == 'D') return Text("\\");
  return std::nullopt;
}

// A name of exactly the given length that normalises to itself.
Text name_of_length(std::size_t length) {
  // The length must be at least 3, the size of "D:\", or the unsigned subtraction wraps. Each
  // folder takes 8 characters, and the loop leaves at most 8 for the last component, so no
  // component is long enough to be split. For 129 that is 3 + 15 * 8 = 123 characters and then six
  // Bs.
  Text name = "D:\\";
  while (length - name.size() > 8) name += "AAAAAAA\\";
  return name + Text(length - name.size(), 'B');
}

struct NameCase {
  // A Text and not a C string, because one case has a NUL as its drive and is built with an
  // explicit length.
  Text name;
  Text normalised;  // empty when an error is expected
  std::uint16_t error;
};

// The case as its test name spells it.
std::string case_text(const NameCase& c) {
  return Text(c.name);
}

// GoogleTest finds this function by argument-dependent lookup and prints the case with it, so it
// must stay in the namespace of the case type.
void PrintTo(const NameCase& c, std::ostream* out) {
  *out << testing_files::printable(case_text(c));
}

class NormaliseTest : public testing::TestWithParam<NameCase> {};

TEST_P(NormaliseTest, GivesTheNameOrTheError) {
  // 'C' is the current drive, used by names that give none, such as "..\bob\x".
  NormalisedName result = normalise_dos_name(GetParam().name, 'C', current_directory);
  EXPECT_EQ(result.error, GetParam().error);
  EXPECT_EQ(result.name, GetParam().normalised);
}

// The drive and the components' forms that the host search walks are the name's own.
TEST_P(NormaliseTest, ItsDriveAndComponentsSpellTheName) {
  NormalisedName result = normalise_dos_name(GetParam().name, 'C', current_directory);
  // An error case has no name to compare; the test above checks its error number.
  if (result.error != 0) return;
  Text spelled{result.drive, ':', '\\'};
  for (std::size_t i = 0; i < result.components.size(); ++i) {
    // The separator goes only between components, so a root such as "D:\", which has no
    // components, is spelled without a second backslash.
    if (i > 0) spelled += '\\';
    spelled += result.components[i].form;
  }
  EXPECT_EQ(spelled, result.name);
}

constexpr std::uint16_t kBad = error::kBadFileName;
constexpr std::uint16_t kNoDrive = error::kDeviceUnavailable;

// The length limit holds for the normalised name: 129 characters pass and 130 fail, yet an input
// of 255 passes when it shrinks. A component without a dot is split after eight characters and
// keeps up to four more, as in ABCDEFGH.IJKL, while a typed extension is cut to three and a typed
// stem of more than eight is an error. A rooted name on X: needs no current directory, but "X:PAF"
// does.
INSTANTIATE_TEST_SUITE_P(
    DosNames, NormaliseTest,
    testing::Values(
        NameCase{"d:\\paf\\..\\paf\\notes2.dat", "D:\\PAF\\NOTES2.DAT", 0},
        NameCase{"D:\\GENEALOGY\\NOTES2.DAT", "D:\\GENEALOG.Y\\NOTES2.DAT", 0},
        NameCase{"D:\\PAF\\NOTES*.DAT", "", kBad}, NameCase{"D:\\PAF\\NOTES?.DAT", "", kBad},
        // A wildcard only counts in the last component; the host search never matches it.
        NameCase{"D:\\P*F\\NOTES2.DAT", "D:\\P*F\\NOTES2.DAT", 0},
        NameCase{"D:\\..\\NOTES2.DAT", "", kBad}, NameCase{"..\\..\\..\\X", "", kBad},
        NameCase{"D:", "D:\\", 0}, NameCase{"c:", "C:\\HOME\\ANN", 0},
        NameCase{"notes2.dat", "C:\\HOME\\ANN\\NOTES2.DAT", 0},
        NameCase{"..\\bob\\x", "C:\\HOME\\BOB\\X", 0},
        NameCase{"/home/ann/paf", "C:\\HOME\\ANN\\PAF", 0}, NameCase{"D:paf", "D:\\PAF", 0},
        NameCase{"X:PAF", "", kNoDrive}, NameCase{"X:\\PAF", "X:\\PAF", 0},
        NameCase{"1:\\PAF", "", kNoDrive}, NameCase{Text("\0:\\PAF", 6), "", kNoDrive},
        NameCase{"D:\\.\\PAF\\.\\NOTES2.DAT", "D:\\PAF\\NOTES2.DAT", 0},
        NameCase{"D:\\\\PAF//NOTES2.DAT\\", "D:\\PAF\\NOTES2.DAT", 0},
        NameCase{"D:\\...\\X", "", kBad}, NameCase{"D:\\.X\\Y", "", kBad},
        NameCase{"D:\\PAF\\.DAT", "", kBad}, NameCase{"D:\\A.B.C", "", kBad},
        NameCase{"D:\\ABCDEFGHIJKLMNOP", "D:\\ABCDEFGH.IJKL", 0},
        NameCase{"D:\\NOTES2.DATA", "D:\\NOTES2.DAT", 0}, NameCase{"D:\\GENEALOGY.DAT", "", kBad},
        NameCase{"D:\\ABCDEFGH.IJ", "D:\\ABCDEFGH.IJ", 0},
        NameCase{"D:\\" + Text(252, 'a'), "D:\\AAAAAAAA.AAAA", 0},
        NameCase{"D:\\" + Text(252, '\\'), "D:\\", 0}, NameCase{name_of_length(255), "", kBad},
        NameCase{name_of_length(129), name_of_length(129), 0},
        NameCase{name_of_length(130), "", kBad},
        NameCase{"D:\\PAF\\\x80\xE9", "D:\\PAF\\\x80\xE9", 0}),
    vornel::case_words::TextName{});

TEST(NormaliseForbiddenTest, EveryForbiddenCharacterAfterTheDriveIsABadName) {
  Text forbidden = "\"+,:;<=>[]|\x01\x1F";
  // The NUL is appended on its own because building the Text from a literal stops at the first
  // NUL.
  forbidden += '\0';
  for (char c : forbidden) {
    // Each character is tried inside a folder of a full name and at the end of a relative one, so
    // both kinds of component are covered.
    for (Text name : {Text("D:\\PAF") + c + "\\NOTES2.DAT", Text("NOTES") + c}) {
      EXPECT_EQ(normalise_dos_name(name, 'C', current_directory).error, kBad) << int(c);
    }
  }
}

TEST(NormaliseCurrentDirectoryTest, ADriveWhoseDirectoryCannotBeReadServesOnlyRootNames) {
  auto unreadable = [](char) -> std::optional<Text> { return std::nullopt; };
  EXPECT_EQ(normalise_dos_name("NOTES2.DAT", 'C', unreadable).error, kNoDrive);
  EXPECT_EQ(normalise_dos_name("\\PAF\\NOTES2.DAT", 'C', unreadable).name, "C:\\PAF\\NOTES2.DAT");
}

TEST(DeviceNameTest, FourLettersAndAColonNameADevice) {
  // Case does not matter, and text may follow the colon, as in "com2:x".
  for (const char* name :
       {"KYBD:", "scrn:", "CONS:", "COM1:", "com2:x", "LPT1:", "LPT2:", "Lpt3:", "PIPE:"}) {
    EXPECT_TRUE(names_device(name)) << name;
  }
  // The colon is required, the device must stand at the very start, and COM3 is not among the
  // devices.
  for (const char* name : {"COM3:", "LPT1", "PIPEX", "D:\\LPT1:", "PIP:", ""}) {
    EXPECT_FALSE(names_device(name)) << name;
  }
}

struct HostNameCase {
  const char* host_name;
  // Holds nullopt when no DOS name can stand for the host name.
  std::optional<Text> form;
};

// The case as its test name spells it.
std::string case_text(const HostNameCase& c) {
  return std::string(c.host_name);
}

void PrintTo(const HostNameCase& c, std::ostream* out) {
  *out << testing_files::printable(case_text(c));
}

class HostNameFormTest : public testing::TestWithParam<HostNameCase> {};

TEST_P(HostNameFormTest, HostNameHasItsDirectoryForm) {
  EXPECT_EQ(directory_form_of_host_name(GetParam().host_name), GetParam().form);
}

// A dotless name is split after eight characters and cut to three more, so "genealogical" reads
// GENEALOG.ICA. With a dot the stem must already fit, which is why "genealogy.dat" has no form.
INSTANTIATE_TEST_SUITE_P(
    DosNames, HostNameFormTest,
    testing::Values(HostNameCase{"notes2.dat", "NOTES2.DAT"},
                    HostNameCase{"genealogy", "GENEALOG.Y"},
                    HostNameCase{"genealogical", "GENEALOG.ICA"},
                    HostNameCase{"notes2.data", "NOTES2.DAT"}, HostNameCase{"Notes.", "NOTES"},
                    HostNameCase{"my paf", "MY PAF"}, HostNameCase{".hidden", std::nullopt},
                    HostNameCase{"a+b", std::nullopt}, HostNameCase{"a.b.c", std::nullopt},
                    HostNameCase{"notes?", std::nullopt}, HostNameCase{"a\\b", std::nullopt},
                    HostNameCase{"genealogy.dat", std::nullopt},
                    HostNameCase{"tab\tname", std::nullopt}),
    vornel::case_words::TextName{});

TEST(DirectoryFormTest, ANormalisedComponentKeepsEightAndThree) {
  // Normalising can leave four characters after the dot; the directory form keeps three of them.
  EXPECT_EQ(directory_form("GENEALOG.ICAL"), "GENEALOG.ICA");
  EXPECT_EQ(directory_form("NOTES2.DAT"), "NOTES2.DAT");
  EXPECT_EQ(directory_form("NOTES."), "NOTES");
}

}  // namespace
}  // namespace vornel
