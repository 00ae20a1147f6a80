// Tests of the drive mappings, the choice among matching directory entries, the working
// directory as C:'s current directory, and the search for names over a small host tree.
#include "services/files/host_names.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>

#include "services/runtime/run_error.h"
#include "tests/files/case_names.h"

namespace vornel {
namespace {

struct DriveCase {
  const char* mappings;
  bool valid;
  char drive;
  const char* root;  // nullptr when the drive is not there
};

void PrintTo(const DriveCase& c, std::ostream* out) {
  *out << testing_files::printable(c.mappings) << "_" << c.drive;
}

class DriveMapTest : public testing::TestWithParam<DriveCase> {};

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
    testing::Values(DriveCase{"", true, 'C', "/"}, DriveCase{"", true, 'D', nullptr},
                    DriveCase{"A=/media/floppy;D=/srv/paf", true, 'A', "/media/floppy"},
                    DriveCase{"A=/media/floppy;D=/srv/paf", true, 'D', "/srv/paf"},
                    DriveCase{"d=/srv/paf//;", true, 'D', "/srv/paf"},
                    DriveCase{"D=/", true, 'D', "/"}, DriveCase{"D=srv", false, 'D', nullptr},
                    DriveCase{"DD=/srv", false, 'D', nullptr},
                    DriveCase{"D=/x;D=/y", false, 'D', nullptr},
                    DriveCase{"C=/srv", false, 'C', nullptr},
                    DriveCase{"1=/srv", false, '1', nullptr}, DriveCase{"D", false, 'D', nullptr},
                    DriveCase{"D=", false, 'D', nullptr}));

struct ChoiceCase {
  std::vector<std::string> names;
  const char* component;
  std::optional<std::string> chosen;
};

void PrintTo(const ChoiceCase& c, std::ostream* out) {
  *out << c.component << "_of_" << c.names.size() << "_" << c.chosen.value_or("none");
}

class ChooseEntryTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(ChooseEntryTest, ExactNameWinsThenFirstInByteOrder) {
  EXPECT_EQ(choose_entry(GetParam().names, GetParam().component), GetParam().chosen);
}

INSTANTIATE_TEST_SUITE_P(
    HostNames, ChooseEntryTest,
    testing::Values(
        ChoiceCase{{"notes2.dat", "NOTES2.DAT", "Notes2.dat"}, "NOTES2.DAT", "NOTES2.DAT"},
        ChoiceCase{{"notes2.dat", "Notes2.dat"}, "NOTES2.DAT", "Notes2.dat"},
        ChoiceCase{{"notes2.data", "notes2.dat"}, "NOTES2.DAT", "notes2.dat"},
        ChoiceCase{{"genealogy"}, "GENEALOG.Y", "genealogy"},
        ChoiceCase{{"GENEALOG.ICA", "GENEALOG.ICAL"}, "GENEALOG.ICAL", "GENEALOG.ICAL"},
        ChoiceCase{{"genealogical"}, "GENEALOG.ICAL", "genealogical"},
        ChoiceCase{{"paf.d", ".paf", "p+af"}, "PAF", std::nullopt},
        ChoiceCase{{}, "PAF", std::nullopt}));

// A host made of a few folders, for the search; it lists and tells its working directory.
class TreeHost : public HostFileSystem {
 public:
  std::map<std::string, std::vector<std::string>> folders;
  std::map<std::string, int> refusals;  // folders whose listing fails with this errno
  HostDirectory cwd{0, "/"};

  int open(const std::string&, int, unsigned) override { return -ENOSYS; }
  std::int64_t pread(int, char*, std::size_t, std::int64_t) override { return -ENOSYS; }
  std::int64_t pwrite(int, const char*, std::size_t, std::int64_t) override { return -ENOSYS; }
  int close(int) override { return -ENOSYS; }
  HostStatus status(int) override { return {-ENOSYS, HostFileKind::kOther, 0}; }
  HostListing list_directory(const std::string& path) override {
    if (auto refusal = refusals.find(path); refusal != refusals.end())
      return {-refusal->second, {}};
    auto folder = folders.find(path);
    if (folder == folders.end()) return {-ENOENT, {}};
    return {0, folder->second};
  }
  HostDirectory working_directory() override { return cwd; }
  std::string drive_mappings() override { return ""; }
};

struct LocateCase {
  const char* normalised;
  const char* host_path;  // nullptr when the search fails
  Refusal refusal;
};

void PrintTo(const LocateCase& c, std::ostream* out) {
  *out << testing_files::printable(c.normalised);
}

class LocateTest : public testing::TestWithParam<LocateCase> {
 protected:
  LocateTest() : drives_(*DriveMap::parse("D=/srv/paf/")) {
    host_.folders = {
        {"/", {"home", "srv"}},
        {"/home", {"ann", "Ann"}},
        {"/home/Ann", {"genealogy"}},
        {"/home/Ann/genealogy", {"notes2.dat"}},
        {"/home/ann", {"paf"}},
        {"/home/ann/paf", {"notes2.dat", "NOTES2.DAT", "note+s.dat"}},
        {"/srv", {"paf"}},
        {"/srv/paf", {"indiv2.dat", "locked", "broken"}},
    };
    host_.refusals = {{"/srv/paf/locked", EACCES}, {"/srv/paf/broken", EIO}};
    host_.cwd = {0, "/home/ann/paf"};
  }
  TreeHost host_;
  DriveMap drives_;
};

TEST_P(LocateTest, FindsTheHostPath) {
  HostNames names(host_, drives_);
  HostPath found = names.locate(GetParam().normalised);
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
    testing::Values(
        // The working directory is reached as itself, whatever else matches on the way.
        LocateCase{"C:\\HOME\\ANN\\PAF\\NOTES2.DAT", "/home/ann/paf/NOTES2.DAT", kFound},
        LocateCase{"C:\\HOME\\ANN\\PAF", "/home/ann/paf", kFound},
        // Elsewhere each component takes the first matching entry in byte order.
        LocateCase{"C:\\HOME\\ANN\\GENEALOG.Y\\NOTES2.DAT", "/home/Ann/genealogy/notes2.dat",
                   kFound},
        LocateCase{"C:\\HOME\\ANN\\PAF\\INDIV2.DAT", "/home/ann/paf/INDIV2.DAT", kFound},
        LocateCase{"C:\\HOME\\ANN\\PAF\\GENEALOG.ICAL", "/home/ann/paf/GENEALOG.ICA", kFound},
        LocateCase{"C:\\HOME\\BOB\\NOTES2.DAT", nullptr, Refusal::kPathMissing},
        LocateCase{"C:\\HOME\\ANN\\PAF\\NOTES2.DAT\\X", nullptr, Refusal::kPathMissing},
        LocateCase{"C:\\P*F\\NOTES2.DAT", nullptr, Refusal::kPathMissing},
        LocateCase{"C:\\", "/", kFound}, LocateCase{"D:\\", "/srv/paf", kFound},
        LocateCase{"D:\\INDIV2.DAT", "/srv/paf/indiv2.dat", kFound},
        // A folder that cannot be read is searched by the DOS name itself.
        LocateCase{"D:\\LOCKED\\NOTES2.DAT", "/srv/paf/locked/NOTES2.DAT", kFound},
        LocateCase{"D:\\BROKEN\\NOTES2.DAT", nullptr, Refusal::kDeviceProblem},
        LocateCase{"E:\\NOTES2.DAT", nullptr, Refusal::kUnitMissing}));

struct WorkingDirectoryCase {
  HostDirectory cwd;
  const char* name;
  const char* normalised;
  std::uint16_t error;
};

void PrintTo(const WorkingDirectoryCase& c, std::ostream* out) {
  *out << testing_files::printable(c.cwd.path) << "_" << testing_files::printable(c.name);
}

class WorkingDirectoryTest : public testing::TestWithParam<WorkingDirectoryCase> {};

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
    testing::Values(
        WorkingDirectoryCase{
            {0, "/home/ann/genealogy"}, "notes2.dat", "C:\\HOME\\ANN\\GENEALOG.Y\\NOTES2.DAT", 0},
        WorkingDirectoryCase{
            {0, "/home/ann/genealogical"}, "x", "C:\\HOME\\ANN\\GENEALOG.ICA\\X", 0},
        WorkingDirectoryCase{{0, "/"}, "x", "C:\\X", 0},
        WorkingDirectoryCase{{0, "/home/ann/.cache"}, "x", "", error::kDeviceUnavailable},
        WorkingDirectoryCase{{0, "/home/a+b"}, "x", "", error::kDeviceUnavailable},
        WorkingDirectoryCase{{0, "/home/a+b"}, "\\x", "C:\\X", 0},
        WorkingDirectoryCase{{-ENOENT, ""}, "x", "", error::kDeviceUnavailable},
        WorkingDirectoryCase{{0, "/home/ann"}, "D:x", "", error::kDeviceUnavailable}));

}  // namespace
}  // namespace vornel
