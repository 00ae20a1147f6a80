// Tests of the drive mappings, the choice among matching directory entries, the working
// directory as C:'s current directory, and the search for names over a small host tree.
#include "services/files/host_names.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <map>
#include <vector>

#include "services/model/entry_choice.h"
#include "services/runtime/run_error.h"
#include "tests/files/case_names.h"
#include "tests/support/case_words.h"
#include "tests/support/scoped_locale.h"

namespace vornel {
namespace {

struct DriveCase {
  const char* mappings;
  bool valid;
  char drive;
  const char* root;  // nullptr when the drive is not there
};

// The case as its test name spells it.
std::string case_text(const DriveCase& c) {
  return std::string(c.mappings) + " " + c.drive;
}

void PrintTo(const DriveCase& c, std::ostream* out) {
  *out << testing_files::printable(case_text(c));
}

class DriveMapTest : public ::testing::TestWithParam<DriveCase> {};

TEST_P(DriveMapTest, ParsesStrictly) {
  auto map = DriveMap::parse(GetParam().mappings);
  ASSERT_EQ(map.has_value(), GetParam().valid);
  if (!map) return;
  const std::string* root = map->root(GetParam().drive);
  if (GetParam().root == nullptr) {
    EXPECT_EQ(root, nullptr);
  } else {
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(*root, GetParam().root);
  }
}

INSTANTIATE_TEST_SUITE_P(
    HostNames, DriveMapTest,
    ::testing::Values(DriveCase{"", true, 'C', "/"}, DriveCase{"", true, 'D', nullptr},
                      DriveCase{"A=/media/floppy;D=/srv/paf", true, 'A', "/media/floppy"},
                      DriveCase{"A=/media/floppy;D=/srv/paf", true, 'D', "/srv/paf"},
                      DriveCase{"d=/srv/paf//;", true, 'D', "/srv/paf"},
                      DriveCase{"D=/", true, 'D', "/"}, DriveCase{"D=srv", false, 'D', nullptr},
                      DriveCase{"DD=/srv", false, 'D', nullptr},
                      DriveCase{"D=/x;D=/y", false, 'D', nullptr},
                      DriveCase{"C=/srv", false, 'C', nullptr},
                      DriveCase{"1=/srv", false, '1', nullptr}, DriveCase{"D", false, 'D', nullptr},
                      DriveCase{"D=", false, 'D', nullptr}),
    vornel::case_words::TextName{});

struct ChoiceCase {
  std::vector<std::string> names;
  Text typed;
  std::optional<std::string> chosen;
  bool ambiguous = false;
};

void PrintTo(const ChoiceCase& c, std::ostream* out) {
  *out << testing_files::printable(c.typed) << "_of_" << c.names.size() << "_"
       << testing_files::printable(c.chosen.value_or(c.ambiguous ? "ambiguous" : "none"));
}

// The typed name and the folder's entries, in words.
std::string choice_name(const ::testing::TestParamInfo<ChoiceCase>& case_info) {
  std::string name = vornel::case_words::words_of(case_info.param.typed) + "_among";
  for (const std::string& entry : case_info.param.names) {
    name += "_" + vornel::case_words::words_of(entry);
  }
  return name;
}

class ChooseEntryTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ChooseEntryTest, ExactNameThenTheOneEqualIgnoringCase) {
  EntryChoice choice =
      choose_entry(GetParam().names, GetParam().typed, HostCharset::code_page_bytes());
  EXPECT_EQ(choice.entry, GetParam().chosen);
  EXPECT_EQ(choice.ambiguous, GetParam().ambiguous);
}

INSTANTIATE_TEST_SUITE_P(
    HostNames, ChooseEntryTest,
    ::testing::Values(
        ChoiceCase{{"notes2.dat", "NOTES2.DAT", "Notes2.dat"}, "NOTES2.DAT", "NOTES2.DAT"},
        ChoiceCase{{"notes2.dat", "NOTES2.DATOLD"}, "NOTES2.DAT", "notes2.dat"},
        ChoiceCase{{"Notes2.Dat", "notes2.dat"}, "NOTES2.DAT", std::nullopt, true},
        ChoiceCase{{"Notes2.Dat", "notes2.dat"}, "notes2.dat", "notes2.dat"},
        // Backup copies share the DOS form of NOTES2.DAT but are never taken for it.
        ChoiceCase{{"NOTES2.DATOLD", "NOTES2.DAT-2019", "notes2.dat~", "NOTES2.DAT "},
                   "NOTES2.DAT",
                   std::nullopt},
        // Folders whose names share a DOS form.
        ChoiceCase{{"Family Tree", "Family Tree 2"}, "Family Tree 2", "Family Tree 2"},
        ChoiceCase{{"Family Tree 2", "Family Tree"}, "family tree", "Family Tree"},
        ChoiceCase{{"genealogy_2019", "genealogy_2020"}, "genealogy_2020", "genealogy_2020"},
        ChoiceCase{{"paf.old", "paf.older"}, "paf.older", "paf.older"},
        ChoiceCase{{"paf.older"}, "paf.old", std::nullopt},
        ChoiceCase{{"PAF", "paf"}, "paf", "paf"},
        ChoiceCase{{"PAF", "paf"}, "Paf", std::nullopt, true},
        ChoiceCase{{"genealogy"}, "GENEALOGY", "genealogy"},
        ChoiceCase{{"genealogy"}, "GENEALOG.Y", std::nullopt},
        // Code page 437 letters with both cases, as bytes.
        ChoiceCase{{"CAF\x90"}, "caf\x82", "CAF\x90"}, ChoiceCase{{}, "PAF", std::nullopt}),
    choice_name);

// The same choice where names are UTF-8 on the host: in the program's own UTF-8 (the names of
// Windows) and, where there is one, in the C library's UTF-8 locale (the names of Linux).
class ChooseUtf8EntryTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ChooseUtf8EntryTest, ComparesCharactersNotBytes) {
  std::vector<HostCharset> sets{HostCharset::utf8()};
  vornel::testing::ScopedLocale utf8("C.UTF-8");
  if (utf8.taken()) sets.push_back(HostCharset::from_locale());
  for (const HostCharset& set : sets) {
    EntryChoice choice = choose_entry(GetParam().names, GetParam().typed, set);
    EXPECT_EQ(choice.entry, GetParam().chosen);
    EXPECT_EQ(choice.ambiguous, GetParam().ambiguous);
  }
}

INSTANTIATE_TEST_SUITE_P(
    HostNames, ChooseUtf8EntryTest,
    ::testing::Values(
        // The typed é (byte 0x82) is the host's é, never a name made of that one byte.
        ChoiceCase{{"caf\x82", "caf\xC3\xA9"}, "caf\x82", "caf\xC3\xA9"},
        ChoiceCase{{"caf\x82"}, "caf\x82", std::nullopt},
        // Decomposed (e and a combining acute) equals composed; exact bytes win over it.
        ChoiceCase{{"cafe\xCC\x81"}, "caf\x82", "cafe\xCC\x81"},
        ChoiceCase{{"cafe\xCC\x81", "caf\xC3\xA9"}, "caf\x82", "caf\xC3\xA9"},
        ChoiceCase{{"CAF\xC3\x89"}, "caf\x82", "CAF\xC3\x89"},
        ChoiceCase{{"G\xC3\xA9n\xC3\xA9"
                    "alogie",
                    "G\xC3\x89N\xC3\x89"
                    "ALOGIE"},
                   "g\x82n\x82"
                   "alogie",
                   std::nullopt,
                   true},
        // A name that is not UTF-8 is compared by its bytes.
        ChoiceCase{{"caf\xE9"}, "caf\x82", std::nullopt},
        ChoiceCase{{"PAF\xFF", "paf"}, "PAF", "paf"}),
    choice_name);

// A host made of a few folders, for the search; it lists, opens a folder by its name (telling
// letter case apart) and tells its working directory.
class TreeHost : public HostFileSystem {
 public:
  std::map<std::string, std::vector<std::string>> folders;
  std::map<std::string, int> refusals;  // folders whose listing fails with this errno
  HostDirectory cwd{0, "/"};
  static constexpr int kFolder = 3;  // the descriptor of every folder opened

  int open(const std::string&, HostOpenMode) override { return -ENOSYS; }
  std::int64_t pread(int, char*, std::size_t, std::int64_t) override { return -ENOSYS; }
  std::int64_t pwrite(int, const char*, std::size_t, std::int64_t) override { return -ENOSYS; }
  int close(int fd) override { return fd == kFolder ? 0 : -ENOSYS; }
  HostStatus status(int) override { return HostStatus::failure(-ENOSYS); }
  int sync_data(int) override { return -ENOSYS; }
  HostListing list_directory(const std::string& path) override {
    if (auto refusal = refusals.find(path); refusal != refusals.end())
      return {-refusal->second, {}};
    auto folder = folders.find(path);
    if (folder == folders.end()) return {-ENOENT, {}};
    return {0, folder->second};
  }
  HostDirectory working_directory() override { return cwd; }
  std::string drive_mappings() override { return ""; }
  std::optional<HostDrives> own_drives() override { return std::nullopt; }
  HostCharset name_charset() override { return HostCharset::code_page_bytes(); }
  int open_folder(const std::string& path) override {
    return folders.contains(path) || refusals.contains(path) ? kFolder : -ENOENT;
  }
  int open_in(int, const std::string&, HostOpenMode) override { return -ENOSYS; }
  HostListing list_folder(int) override { return {-ENOSYS, {}}; }
  HostStatus status_in(int, const std::string&) override { return HostStatus::failure(-ENOSYS); }
  int lock(int, HostLock) override { return -ENOSYS; }
};

struct LocateCase {
  const char* typed;
  const char* host_path;  // nullptr when the search fails
  Refusal refusal;
};

// The case as its test name spells it.
std::string case_text(const LocateCase& c) {
  return std::string(c.typed);
}

void PrintTo(const LocateCase& c, std::ostream* out) {
  *out << testing_files::printable(case_text(c));
}

class LocateTest : public ::testing::TestWithParam<LocateCase> {
 protected:
  LocateTest() : drives_(*DriveMap::parse("D=/srv/paf/")) {
    host_.folders = {
        {"/", {"home", "srv"}},
        {"/home", {"ann", "Ann"}},
        {"/home/Ann", {"genealogy", "Genealogy_2"}},
        {"/home/Ann/genealogy", {"notes2.dat"}},
        {"/home/ann", {"paf", "PAF"}},
        {"/home/ann/PAF", {"NOTES2.DAT"}},
        {"/home/ann/paf", {"notes2.dat", "NOTES2.DAT", "note+s.dat", "Notes2.Dat"}},
        {"/srv", {"paf"}},
        {"/srv/paf", {"indiv2.dat", "locked", "broken", "Indiv2.dat~"}},
    };
    host_.refusals = {{"/srv/paf/locked", EACCES}, {"/srv/paf/broken", EIO}};
    host_.cwd = {0, "/home/ann/paf"};
  }
  TreeHost host_;
  DriveMap drives_;
};

TEST_P(LocateTest, FindsTheEntryTheUserNamed) {
  HostNames names(host_, drives_);
  NormalisedName normalised = names.normalise(GetParam().typed);
  ASSERT_EQ(normalised.error, 0);
  HostPath found = names.locate(normalised);
  if (GetParam().host_path != nullptr) {
    EXPECT_FALSE(found.refusal.has_value());
    EXPECT_EQ(found.path, GetParam().host_path);
  } else {
    EXPECT_EQ(found.refusal, GetParam().refusal);
  }
}

constexpr Refusal kFound = Refusal::kOther;  // unused when a path is expected

INSTANTIATE_TEST_SUITE_P(
    HostNames, LocateTest,
    ::testing::Values(
        // Relative names start at the working directory as the host names it.
        LocateCase{"notes2.dat", "/home/ann/paf/notes2.dat", kFound},
        LocateCase{"..\\PAF\\NOTES2.DAT", "/home/ann/PAF/NOTES2.DAT", kFound},
        LocateCase{"NOTES2.DAT", "/home/ann/paf/NOTES2.DAT", kFound},
        // Two entries answer to it ignoring case: not found, and nothing is made for it.
        LocateCase{"Notes2.dat", nullptr, Refusal::kFileMissing},
        LocateCase{"INDIV2.DAT", "/home/ann/paf/INDIV2.DAT", kFound},
        // From the root each component is matched as typed: "ann" and "Ann" are both there.
        LocateCase{"\\home\\ann\\paf\\notes2.dat", "/home/ann/paf/notes2.dat", kFound},
        LocateCase{"C:\\HOME\\ANN\\PAF\\NOTES2.DAT", nullptr, Refusal::kPathMissing},
        LocateCase{"/home/Ann/genealogy/notes2.dat", "/home/Ann/genealogy/notes2.dat", kFound},
        LocateCase{"/home/Ann/GENEALOGY/NOTES2.DAT", "/home/Ann/genealogy/notes2.dat", kFound},
        // The 8.3 form of a name never picks an entry.
        LocateCase{"/home/Ann/Genealog.y/notes2.dat", nullptr, Refusal::kPathMissing},
        LocateCase{"/home/bob/notes2.dat", nullptr, Refusal::kPathMissing},
        LocateCase{"\\P*F\\NOTES2.DAT", nullptr, Refusal::kPathMissing},
        LocateCase{"C:\\", "/", kFound}, LocateCase{"D:\\", "/srv/paf", kFound},
        LocateCase{"D:\\INDIV2.DAT", "/srv/paf/indiv2.dat", kFound},
        // A folder that cannot be read is searched by the name as typed.
        LocateCase{"D:\\LOCKED\\Notes2.dat", "/srv/paf/locked/Notes2.dat", kFound},
        LocateCase{"D:\\BROKEN\\NOTES2.DAT", nullptr, Refusal::kDeviceProblem},
        LocateCase{"E:\\NOTES2.DAT", nullptr, Refusal::kUnitMissing}),
    vornel::case_words::TextName{});

// Components that host entries answer to are taken as they are, whatever DOS would make of
// them; the DOS rules and the length limit judge only names that name nothing.
struct EntryNameCase {
  std::string typed;
  std::uint16_t error;    // of normalise
  std::string host_path;  // empty when the search fails or normalise refuses
};

// The case as its test name spells it.
std::string case_text(const EntryNameCase& c) {
  return c.typed;
}

void PrintTo(const EntryNameCase& c, std::ostream* out) {
  *out << testing_files::printable(case_text(c));
}

class EntryNameTest : public ::testing::TestWithParam<EntryNameCase> {
 protected:
  EntryNameTest() {
    const std::string deep = "/x/" + std::string(100, 'n');
    host_.folders = {
        {"/", {"x"}},
        {"/x",
         {".wine", "Genealogy.bak", "paf.backup.2019", "Smith, Ann", "PAF 2.31 (old)",
          "vornel10-1.2.0", std::string(100, 'n'), "trailing.", "blank ", "long.name.a"}},
        {"/x/long.name.a", {"long.name.b"}},
        {"/x/long.name.a/long.name.b", {"long.name.c"}},
        {"/x/long.name.a/long.name.b/long.name.c", {std::string(80, 'l') + ".x.y"}},
        {"/x/long.name.a/long.name.b/long.name.c/" + std::string(80, 'l') + ".x.y", {"NOTES2.DAT"}},
        {"/x/.wine", {"drive_c"}},
        {"/x/.wine/drive_c", {"PAF"}},
        {"/x/.wine/drive_c/PAF", {"NOTES2.DAT"}},
        {"/x/Genealogy.bak", {"NOTES2.DAT.old", "notes2.dat"}},
        {"/x/Smith, Ann", {"NOTES2.DAT"}},
        {deep, {std::string(100, 'm')}},
        {deep + "/" + std::string(100, 'm'), {"NOTES2.DAT"}},
    };
  }
  TreeHost host_;
  DriveMap drives_;
};

TEST_P(EntryNameTest, TakesEntriesAsTheyAreAndJudgesOnlyNamesOfNothing) {
  HostNames names(host_, drives_);
  NormalisedName normalised = names.normalise(GetParam().typed);
  EXPECT_EQ(normalised.error, GetParam().error) << normalised.name;
  if (normalised.error != 0) return;
  HostPath found = names.locate(normalised);
  if (GetParam().host_path.empty()) {
    EXPECT_TRUE(found.refusal.has_value()) << found.path;
  } else {
    EXPECT_FALSE(found.refusal.has_value());
    EXPECT_EQ(found.path, GetParam().host_path);
  }
}

INSTANTIATE_TEST_SUITE_P(
    HostNames, EntryNameTest,
    ::testing::Values(
        EntryNameCase{"/x/.wine/drive_c/PAF/NOTES2.DAT", 0, "/x/.wine/drive_c/PAF/NOTES2.DAT"},
        EntryNameCase{"\\X\\.WINE\\DRIVE_C\\paf\\notes2.dat", 0, "/x/.wine/drive_c/PAF/NOTES2.DAT"},
        EntryNameCase{"/x/genealogy.bak/NOTES2.DAT", 0, "/x/Genealogy.bak/notes2.dat"},
        EntryNameCase{"/x/Genealogy.bak/NOTES2.DAT.old", 0, "/x/Genealogy.bak/NOTES2.DAT.old"},
        EntryNameCase{"/x/paf.backup.2019", 0, "/x/paf.backup.2019"},
        EntryNameCase{"/x/Smith, Ann/NOTES2.DAT", 0, "/x/Smith, Ann/NOTES2.DAT"},
        EntryNameCase{"/x/PAF 2.31 (old)", 0, "/x/PAF 2.31 (old)"},
        EntryNameCase{"/x/vornel10-1.2.0", 0, "/x/vornel10-1.2.0"},
        EntryNameCase{"/x/trailing.", 0, "/x/trailing."},
        EntryNameCase{"/x/blank ", 0, "/x/blank "},
        // Far past DOS's 129 characters, through folders that are there.
        EntryNameCase{"/x/" + std::string(100, 'n') + "/" + std::string(100, 'm') + "/NOTES2.DAT",
                      0,
                      "/x/" + std::string(100, 'n') + "/" + std::string(100, 'm') + "/NOTES2.DAT"},
        EntryNameCase{"/x/" + std::string(100, 'N') + "/" + std::string(100, 'M') + "/notes2.dat",
                      0,
                      "/x/" + std::string(100, 'n') + "/" + std::string(100, 'm') + "/NOTES2.DAT"},
        // Names that name nothing meet the DOS rules.
        EntryNameCase{"/x/no.such.name", error::kBadFileName, ""},
        EntryNameCase{"/x/a,b", error::kBadFileName, ""},
        EntryNameCase{"/x/.nothing/NOTES2.DAT", error::kBadFileName, ""},
        EntryNameCase{"/x/Genealogy.bak/NOTES*.DAT", error::kBadFileName, ""},
        EntryNameCase{"/x/nothing/a.b.c", error::kBadFileName, ""},
        // Below a folder that is not there nothing answers, whatever it is called.
        EntryNameCase{"/y/Genealogy.bak", error::kBadFileName, ""},
        // ".." goes back to where the search stood.
        EntryNameCase{"/x/nothing/../Smith, Ann/NOTES2.DAT", 0, "/x/Smith, Ann/NOTES2.DAT"},
        // A missing file below long names: their 8.3 forms keep the name short.
        EntryNameCase{"/x/" + std::string(100, 'n') + "/" + std::string(100, 'm') + "/INDIV2.DAT",
                      0,
                      "/x/" + std::string(100, 'n') + "/" + std::string(100, 'm') + "/INDIV2.DAT"},
        // A missing file below names no DOS form stands for: the name is too long for DOS.
        EntryNameCase{
            "/x/long.name.a/long.name.b/long.name.c/" + std::string(80, 'l') + ".x.y/INDIV2.DAT",
            error::kBadFileName, ""},
        EntryNameCase{
            "/x/long.name.a/long.name.b/long.name.c/" + std::string(80, 'l') + ".x.y/NOTES2.DAT", 0,
            "/x/long.name.a/long.name.b/long.name.c/" + std::string(80, 'l') + ".x.y/NOTES2.DAT"}),
    vornel::case_words::TextName{});

// On a host with drive letters of its own, a share and a "\\?\" path are reached as such,
// never as folders of drive C:.
class OwnRootTest : public ::testing::TestWithParam<EntryNameCase> {
 protected:
  OwnRootTest() {
    host_.folders = {
        {"C:/", {"localhost", "PAF"}},
        {"C:/localhost", {"C$"}},
        {"C:/localhost/C$", {"PAF"}},
        {"C:/localhost/C$/PAF", {"NOTES2.DAT"}},
        {"C:/PAF", {"NOTES2.DAT", "Genealogy.bak"}},
        {"C:/PAF/Genealogy.bak", {"NOTES2.DAT"}},
        {"//localhost/C$", {"PAF"}},
        {"//localhost/C$/PAF", {"NOTES2.DAT", "my.paf.files"}},
        {"//?/C:", {"PAF"}},
        {"//?/C:/PAF", {"NOTES2.DAT", "Genealogy.bak"}},
        {"//?/UNC/localhost/C$", {"PAF"}},
        {"//?/UNC/localhost/C$/PAF", {"NOTES2.DAT"}},
    };
    host_.cwd = {0, "C:/PAF"};
    drives_ = DriveMap::of_drives(HostDrives{'C', {{'C', "C:/"}}});
  }
  TreeHost host_;
  DriveMap drives_;
};

TEST_P(OwnRootTest, SharesAndLiteralPathsReachTheHostAsSuch) {
  HostNames names(host_, drives_);
  NormalisedName normalised = names.normalise(GetParam().typed);
  EXPECT_EQ(normalised.error, GetParam().error) << normalised.name;
  if (normalised.error != 0) return;
  for (HostNames* lookup : {&names}) {
    HostPath found = lookup->locate(normalised);
    EXPECT_FALSE(found.refusal.has_value());
    EXPECT_EQ(found.path, GetParam().host_path);
  }
  // A lookup that did not normalise the name finds the same path.
  HostNames fresh(host_, drives_);
  EXPECT_EQ(fresh.locate(normalised).path, GetParam().host_path);
}

INSTANTIATE_TEST_SUITE_P(
    HostNames, OwnRootTest,
    ::testing::Values(
        EntryNameCase{"\\\\localhost\\C$\\PAF\\NOTES2.DAT", 0, "//localhost/C$/PAF/NOTES2.DAT"},
        EntryNameCase{"//localhost/C$/paf/my.paf.files", 0, "//localhost/C$/PAF/my.paf.files"},
        EntryNameCase{"\\\\?\\C:\\PAF\\Genealogy.bak", 0, "//?/C:/PAF/Genealogy.bak"},
        EntryNameCase{"\\\\?\\UNC\\localhost\\C$\\PAF\\NOTES2.DAT", 0,
                      "//?/UNC/localhost/C$/PAF/NOTES2.DAT"},
        EntryNameCase{"\\\\localhost\\C$\\PAF\\..\\PAF\\NOTES2.DAT", 0,
                      "//localhost/C$/PAF/NOTES2.DAT"},
        // Drives and relative names as before.
        EntryNameCase{"C:\\PAF\\Genealogy.bak\\NOTES2.DAT", 0, "C:/PAF/Genealogy.bak/NOTES2.DAT"},
        EntryNameCase{"Genealogy.bak", 0, "C:/PAF/Genealogy.bak"},
        // Above the share's root, a share without its name, the system's devices.
        EntryNameCase{"\\\\localhost\\C$\\..\\..\\x", error::kBadFileName, ""},
        EntryNameCase{"\\\\localhost", error::kBadFileName, ""},
        EntryNameCase{"\\\\.\\COM1", error::kBadFileName, ""},
        EntryNameCase{"\\\\?\\GLOBALROOT\\x", error::kBadFileName, ""}),
    vornel::case_words::TextName{});

TEST(OwnRootTest, WithoutDriveLettersOfItsOwnTwoSlashesAreTheRoot) {
  TreeHost host;
  host.folders = {{"/", {"localhost"}}, {"/localhost", {"PAF"}}};
  DriveMap drives;
  HostNames names(host, drives);
  NormalisedName normalised = names.normalise("\\\\localhost\\PAF");
  ASSERT_EQ(normalised.error, 0);
  EXPECT_EQ(names.locate(normalised).path, "/localhost/PAF");
}

// Where a random open makes a missing file, and whether it may.
TEST_F(LocateTest, AMissingFileIsMadeUnderItsDosNameOnlyInAFolderThatWasListed) {
  HostNames names(host_, drives_);
  HostPath missing = names.locate(names.normalise("/home/Ann/genealogy/indiv2.dat"));
  EXPECT_EQ(missing.path, "/home/Ann/genealogy/indiv2.dat");
  EXPECT_EQ(missing.create_path, "/home/Ann/genealogy/INDIV2.DAT");
  EXPECT_TRUE(missing.may_create);
  HostPath unlisted = names.locate(names.normalise("D:\\LOCKED\\INDIV2.DAT"));
  EXPECT_FALSE(unlisted.may_create);
}

struct WorkingDirectoryCase {
  HostDirectory cwd;
  const char* name;
  const char* normalised;
  std::uint16_t error;
};

// The case as its test name spells it.
std::string case_text(const WorkingDirectoryCase& c) {
  return std::string(c.cwd.path) + " " + c.name;
}

void PrintTo(const WorkingDirectoryCase& c, std::ostream* out) {
  *out << testing_files::printable(case_text(c));
}

class WorkingDirectoryTest : public ::testing::TestWithParam<WorkingDirectoryCase> {};

TEST_P(WorkingDirectoryTest, IsTheCurrentDirectoryOfC) {
  TreeHost host;
  host.cwd = GetParam().cwd;
  DriveMap drives;
  HostNames names(host, drives);
  NormalisedName result = names.normalise(GetParam().name);
  EXPECT_EQ(result.error, GetParam().error);
  EXPECT_EQ(result.name, GetParam().normalised);
}

INSTANTIATE_TEST_SUITE_P(
    HostNames, WorkingDirectoryTest,
    ::testing::Values(
        WorkingDirectoryCase{
            {0, "/home/ann/genealogy"}, "notes2.dat", "C:\\HOME\\ANN\\GENEALOG.Y\\NOTES2.DAT", 0},
        WorkingDirectoryCase{
            {0, "/home/ann/genealogical"}, "x", "C:\\HOME\\ANN\\GENEALOG.ICA\\X", 0},
        WorkingDirectoryCase{{0, "/"}, "x", "C:\\X", 0},
        // The working directory is the host's, whatever its names; they keep their own form.
        WorkingDirectoryCase{{0, "/home/ann/.cache"}, "x", "C:\\HOME\\ANN\\.CACHE\\X", 0},
        WorkingDirectoryCase{{0, "/home/a+b"}, "x", "C:\\HOME\\A+B\\X", 0},
        WorkingDirectoryCase{{0, "/home/vornel10-1.2.0"}, "..\\x", "C:\\HOME\\X", 0},
        // A backslash in a name cannot stand in a DOS path.
        WorkingDirectoryCase{{0, "/home/a\\b"}, "x", "", error::kDeviceUnavailable},
        WorkingDirectoryCase{{0, "/home/a+b"}, "\\x", "C:\\X", 0},
        WorkingDirectoryCase{{-ENOENT, ""}, "x", "", error::kDeviceUnavailable},
        WorkingDirectoryCase{{0, "/home/ann"}, "D:x", "", error::kDeviceUnavailable}),
    vornel::case_words::TextName{});

}  // namespace
}  // namespace vornel
