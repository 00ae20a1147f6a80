// The table of Windows error codes against the tests' own list of what each code must mean to
// the record-file services, row by row, on an open and on a transfer; and the Windows device
// names and wildcards that the Windows host refuses to give the system.
#include "services/files/windows_errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>

#include "services/files/host_errors.h"
#include "services/files/windows_names.h"

namespace vornel {
namespace {

struct CodeReading {
  const char* name;
  std::uint32_t code;  // the documented number, written out here
  Refusal on_open;
  Refusal on_transfer;
};

using enum Refusal;

// Written from the codes' documented meanings, apart from the program's table.
constexpr CodeReading kReadings[] = {
    {"InvalidFunction", 1, kOther, kOther},
    {"FileNotFound", 2, kFileMissing, kOther},
    {"PathNotFound", 3, kPathMissing, kOther},
    {"TooManyOpenFiles", 4, kNoFreeHandle, kOther},
    {"AccessDenied", 5, kAccessDenied, kAccessDenied},
    {"InvalidHandle", 6, kAccessDenied, kAccessDenied},
    {"NotEnoughMemory", 8, kOther, kOther},
    {"InvalidAccess", 12, kAccessDenied, kAccessDenied},
    {"OutOfMemory", 14, kOther, kOther},
    {"InvalidDrive", 15, kUnitMissing, kUnitMissing},
    {"NoMoreFiles", 18, kFileMissing, kOther},
    {"WriteProtect", 19, kAccessDenied, kWriteProtected},
    {"BadUnit", 20, kUnitMissing, kUnitMissing},
    {"NotReady", 21, kDriveNotReady, kDriveNotReady},
    {"BadCommand", 22, kDeviceProblem, kDeviceProblem},
    {"Crc", 23, kDeviceProblem, kDeviceProblem},
    {"BadLength", 24, kDeviceProblem, kDeviceProblem},
    {"Seek", 25, kDeviceProblem, kDeviceProblem},
    {"NotDosDisk", 26, kDeviceProblem, kDeviceProblem},
    {"SectorNotFound", 27, kDeviceProblem, kDeviceProblem},
    {"OutOfPaper", 28, kDeviceProblem, kDeviceProblem},
    {"WriteFault", 29, kDeviceProblem, kDeviceProblem},
    {"ReadFault", 30, kDeviceProblem, kDeviceProblem},
    {"GenFailure", 31, kDeviceProblem, kDeviceProblem},
    {"SharingViolation", 32, kSharingViolation, kSharingViolation},
    {"LockViolation", 33, kSharingViolation, kSharingViolation},
    {"WrongDisk", 34, kDeviceProblem, kDeviceProblem},
    {"SharingBufferExceeded", 36, kNoFreeHandle, kOther},
    {"HandleEof", 38, kDeviceProblem, kDeviceProblem},
    {"HandleDiskFull", 39, kNoRoom, kNoRoom},
    {"NotSupported", 50, kOther, kOther},
    {"BadNetPath", 53, kPathMissing, kOther},
    {"DevNotExist", 55, kUnitMissing, kUnitMissing},
    {"NetworkAccessDenied", 65, kAccessDenied, kAccessDenied},
    {"BadNetName", 67, kPathMissing, kOther},
    {"FileExists", 80, kOther, kOther},
    {"InvalidParameter", 87, kOther, kOther},
    {"DiskFull", 112, kNoRoom, kNoRoom},
    {"InvalidName", 123, kFileMissing, kOther},
    {"NegativeSeek", 131, kOther, kOther},
    {"BadPathname", 161, kPathMissing, kOther},
    {"AlreadyExists", 183, kOther, kOther},
    {"FilenameExcedRange", 206, kPathMissing, kOther},
    {"Directory", 267, kPathMissing, kOther},
    {"DeletePending", 303, kAccessDenied, kAccessDenied},
    {"OperationAborted", 995, kDeviceProblem, kDeviceProblem},
    {"NoMediaInDrive", 1112, kDriveNotReady, kDriveNotReady},
    {"IoDevice", 1117, kDeviceProblem, kDeviceProblem},
    {"DeviceNotConnected", 1167, kDriveNotReady, kDriveNotReady},
    {"DiskQuotaExceeded", 1295, kNoRoom, kNoRoom},
    {"UnrecognizedMedia", 1785, kDeviceProblem, kDeviceProblem},
    {"CantAccessFile", 1920, kAccessDenied, kAccessDenied},
    {"CantResolveFilename", 1921, kPathMissing, kOther},
    // No error told, and codes of no row: a failure all the same, of the device.
    {"None", 0, kDeviceProblem, kDeviceProblem},
    {"NoRow", 1234, kDeviceProblem, kDeviceProblem},
    {"NoRowHigh", 0xFFFFFFFFu, kDeviceProblem, kDeviceProblem},
};

class WindowsErrorTable : public ::testing::TestWithParam<CodeReading> {};

TEST_P(WindowsErrorTable, ReadsAsTheListSays) {
  const int error = errno_of_windows_error(GetParam().code);
  EXPECT_GT(error, 0);
  EXPECT_EQ(refusal_on_open(error), GetParam().on_open) << "on an open";
  EXPECT_EQ(refusal_on_transfer(error), GetParam().on_transfer) << "on a transfer";
}

INSTANTIATE_TEST_SUITE_P(Rows, WindowsErrorTable, ::testing::ValuesIn(kReadings),
                         [](const ::testing::TestParamInfo<CodeReading>& case_info) {
                           return std::string(case_info.param.name);
                         });

// A create that finds the file there already is told apart by its errno (it was made in the
// meantime, and is opened); the program's own constants are the documented numbers.
TEST(WindowsErrorTable, AFileThereAlreadyIsEexistAndTheConstantsAreTheDocumentedNumbers) {
  EXPECT_EQ(errno_of_windows_error(80), EEXIST);
  EXPECT_EQ(errno_of_windows_error(183), EEXIST);
  EXPECT_EQ(windows_error::kSharingViolation, 32u);
  EXPECT_EQ(windows_error::kNotReady, 21u);
  EXPECT_EQ(windows_error::kDiskFull, 112u);
}

TEST(WindowsNames, DeviceNamesInAnyCaseWithAnyExtension) {
  const char* devices[] = {"CON",    "con",         "Nul",          "PRN",    "AUX",
                           "COM1",   "com9",        "LPT1",         "lpt0",   "NUL.TXT",
                           "nul.",   "CON  ",       "AUX .DAT",     "CONIN$", "conout$",
                           "CLOCK$", "COM\xC2\xB9", "LPT\xC2\xB3.X"};
  for (const char* name : devices) EXPECT_TRUE(is_windows_device_name(name)) << name;
  const char* files[] = {"",     "CONS", "NULL",       "COM",  "COM10", "LPT",         "COMA",
                         "XCON", "AUX_", "NOTES2.DAT", ".CON", "CON_1", "COM\xC2\xB4", "NUL\xC2"};
  for (const char* name : files) EXPECT_FALSE(is_windows_device_name(name)) << name;
}

TEST(WindowsNames, AnyComponentOfAPathAndEitherSeparator) {
  EXPECT_TRUE(path_names_windows_device("Z:/tmp/paf/NUL"));
  EXPECT_TRUE(path_names_windows_device("Z:/tmp/con/NOTES2.DAT"));
  EXPECT_TRUE(path_names_windows_device("Z:\\tmp\\COM1.DAT"));
  EXPECT_FALSE(path_names_windows_device("Z:/tmp/console/NOTES2.DAT"));
  EXPECT_FALSE(path_names_windows_device("Z:/"));
  EXPECT_TRUE(path_has_wildcard("Z:/PA*/NOTES2.DAT"));
  EXPECT_TRUE(path_has_wildcard("Z:/paf/NOTES?.DAT"));
  EXPECT_FALSE(path_has_wildcard("Z:/paf/NOTES2.DAT"));
  // The prefix of a path the system takes as it stands is no wildcard; one after it is.
  EXPECT_FALSE(path_has_wildcard("//?/C:/paf/NOTES2.DAT"));
  EXPECT_FALSE(path_has_wildcard("\\\\?\\UNC\\server\\share\\NOTES2.DAT"));
  EXPECT_TRUE(path_has_wildcard("//?/C:/paf/NOTES?.DAT"));
  EXPECT_TRUE(path_has_wildcard("/?/C:/paf/NOTES2.DAT"));
}

}  // namespace
}  // namespace vornel
