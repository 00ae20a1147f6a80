// Names on a host with drive letters of its own, as Windows has: the drives are the host's, the
// current drive is the one the working directory is on, and other drives start at their root.
// The host here is the in-memory one seen through drive letters: "Z:/a" is its "/Z/a".
#include <gtest/gtest.h>

#include <cerrno>

#include "services/files/host_names.h"
#include "services/files/record_files.h"
#include "services/runtime/error_state.h"
#include "services/runtime/run_error.h"
#include "tests/support/memory_host_file_system.h"

namespace vornel {
namespace {

class DriveLetterHost : public ForwardingHostFileSystem {
 public:
  DriveLetterHost(fuzz::MemoryHostFileSystem& inner, std::string cwd)
      : ForwardingHostFileSystem(inner), cwd_(std::move(cwd)) {}

  int open(const std::string& path, HostOpenMode mode) override {
    return inner_.open(inner_path(path), mode);
  }
  HostListing list_directory(const std::string& path) override {
    return inner_.list_directory(inner_path(path));
  }
  int open_folder(const std::string& path) override { return inner_.open_folder(inner_path(path)); }
  HostDirectory working_directory() override { return {0, cwd_}; }
  std::string drive_mappings() override { return "D=/srv"; }  // not read where drives are own
  std::optional<HostDrives> own_drives() override {
    return HostDrives{'Z', {{'C', "C:/"}, {'Z', "Z:/"}}};
  }
  HostCharset name_charset() override { return HostCharset::utf8(); }

  std::vector<std::string> asked;  // every path given to open or list, as the host saw it

 private:
  std::string inner_path(const std::string& path) {
    asked.push_back(path);
    if (path.size() < 3 || path[1] != ':' || path[2] != '/') return "/nowhere";
    return "/" + path.substr(0, 1) + path.substr(2);
  }
  std::string cwd_;
};

class DriveLetterNames : public ::testing::Test {
 protected:
  DriveLetterNames() {
    memory_.add_file("/Z/home/ann/paf/notes2.dat", "z notes");
    memory_.add_file("/Z/home/ann/paf/Indiv2.dat", "z individuals");
    memory_.add_file("/C/PAF/NOTES2.DAT", "c notes");
    memory_.add_file("/C/M\xC3\xBCller/NOTES2.DAT", "accented");
    memory_.add_folder("/D");
  }
  fuzz::MemoryHostFileSystem memory_;
  DriveLetterHost host_{memory_, "Z:/home/ann/paf"};
  DriveMap drives_ = DriveMap::of_host(host_);
};

TEST_F(DriveLetterNames, TheHostsDrivesAndTheCurrentDriveAreTaken) {
  EXPECT_EQ(drives_.current_drive(), 'Z');
  ASSERT_NE(drives_.root('Z'), nullptr);
  EXPECT_EQ(*drives_.root('Z'), "Z:/");
  EXPECT_EQ(*drives_.root('C'), "C:/");
  EXPECT_EQ(drives_.root('D'), nullptr);  // the mappings have no meaning beside own drives
}

TEST_F(DriveLetterNames, NamesAreFoundOnTheirDrive) {
  struct Case {
    const char* typed;
    const char* normalised;
    const char* host_path;  // nullptr when the search fails
    Refusal refusal = Refusal::kOther;
  };
  const Case cases[] = {
      {"notes2.dat", "Z:\\HOME\\ANN\\PAF\\NOTES2.DAT", "Z:/home/ann/paf/notes2.dat"},
      {"INDIV2.DAT", "Z:\\HOME\\ANN\\PAF\\INDIV2.DAT", "Z:/home/ann/paf/Indiv2.dat"},
      {"..\\paf\\NOTES2.DAT", "Z:\\HOME\\ANN\\PAF\\NOTES2.DAT", "Z:/home/ann/paf/notes2.dat"},
      {"\\HOME\\ANN\\PAF\\NOTES2.DAT", "Z:\\HOME\\ANN\\PAF\\NOTES2.DAT",
       "Z:/home/ann/paf/notes2.dat"},
      // Another drive starts at its root.
      {"C:\\PAF\\NOTES2.DAT", "C:\\PAF\\NOTES2.DAT", "C:/PAF/NOTES2.DAT"},
      {"c:paf\\notes2.dat", "C:\\PAF\\NOTES2.DAT", "C:/PAF/NOTES2.DAT"},
      {"C:\\M\x81LLER\\NOTES2.DAT", "C:\\M\x81LLER\\NOTES2.DAT", "C:/M\xC3\xBCller/NOTES2.DAT"},
      {"D:\\NOTES2.DAT", "D:\\NOTES2.DAT", nullptr, Refusal::kUnitMissing},
      {"C:\\GONE\\NOTES2.DAT", "C:\\GONE\\NOTES2.DAT", nullptr, Refusal::kPathMissing},
  };
  for (const Case& c : cases) {
    HostNames names(host_, drives_);
    NormalisedName normalised = names.normalise(c.typed);
    ASSERT_EQ(normalised.error, 0) << c.typed;
    EXPECT_EQ(normalised.name, c.normalised);
    HostPath found = names.locate(normalised);
    if (c.host_path != nullptr) {
      EXPECT_FALSE(found.refusal.has_value()) << c.typed;
      EXPECT_EQ(found.path, c.host_path) << c.typed;
    } else {
      EXPECT_EQ(found.refusal, c.refusal) << c.typed;
    }
  }
}

TEST_F(DriveLetterNames, AWorkingDirectoryOnNoDriveLetterHasNoDosForm) {
  DriveLetterHost unc(memory_, "//server/share/paf");
  DriveMap drives = DriveMap::of_host(unc);
  HostNames names(unc, drives);
  EXPECT_EQ(names.normalise("notes2.dat").error, error::kDeviceUnavailable);
  EXPECT_EQ(names.normalise("\\PAF\\NOTES2.DAT").name, "Z:\\PAF\\NOTES2.DAT");
  // "Z:" alone is no root that "Z:/home" lies under, nor is "Z:home".
  EXPECT_TRUE(read_working_directory(unc, unc.name_charset(), "Z:/").host_path.empty());
  DriveLetterHost no_slash(memory_, "Z:home");
  EXPECT_TRUE(read_working_directory(no_slash, no_slash.name_charset(), "Z:").host_path.empty());
}

// The record-file services take the host's own drives: a random open of a missing file makes it
// on the current drive, in the working directory, and nothing else on the host changes.
TEST_F(DriveLetterNames, RecordFilesOpenAndMakeFilesOnTheCurrentDrive) {
  ErrorState errors;
  RecordFiles files(host_, errors);
  files.open_file("R", 1, "NEW.DAT", 256);
  files.open_file("I", 2, "C:\\PAF\\NOTES2.DAT", -1);
  EXPECT_EQ(files.file_length(2), 7);
  files.close_files({});
  EXPECT_EQ(memory_.file("/Z/home/ann/paf/NEW.DAT"), std::string());
  EXPECT_EQ(memory_.file_paths(),
            (std::vector<std::string>{"/C/M\xC3\xBCller/NOTES2.DAT", "/C/PAF/NOTES2.DAT",
                                      "/Z/home/ann/paf/Indiv2.dat", "/Z/home/ann/paf/NEW.DAT",
                                      "/Z/home/ann/paf/notes2.dat"}));
  EXPECT_EQ(memory_.file("/Z/home/ann/paf/notes2.dat"), "z notes");
  try {
    files.open_file("I", 3, "D:\\NOTES2.DAT", -1);
    ADD_FAILURE() << "a drive the host lacks opened";
  } catch (const RunError& raised) {
    EXPECT_EQ(raised.number, error::kDeviceUnavailable);
  }
}

}  // namespace
}  // namespace vornel
