// A folder on the way that is spelled on the host exactly as typed is found by its name: the
// folder it lies in is not listed, however many entries it holds (a download folder). A folder
// typed in another letter case, or named ambiguously, is still found, or refused, by the
// listing, as before.
#include <gtest/gtest.h>

#include <string>

#include "tests/files/files_fixture.h"

namespace vornel::testing_files {
namespace {

constexpr int kCrowd = 2000;  // entries beside the data folder

class SpelledFolderTest : public FilesTest {
 protected:
  void SetUp() override {
#ifdef _WIN32
    GTEST_SKIP() << "a host with drive letters of its own resolves names itself";
#endif
    for (int i = 0; i < kCrowd; ++i) folder_.write("big/download" + std::to_string(i), "x");
    folder_.write("big/PAF/NOTES2.DAT", pattern_bytes(300));
    folder_.write("big/Twin/NOTES2.DAT", pattern_bytes(300));
    folder_.write("big/TWIN/NOTES2.DAT", pattern_bytes(300));
  }

  // How many times a folder below the test's own (or that one, for "") was listed.
  int listings_of(const std::string& relative) const {
    const std::string root = folder_.path().generic_string();
    const std::string path = relative.empty() ? root : root + "/" + relative;
    int listings = 0;
    for (const LoggedCall& call : host_.log()) {
      if (call.kind == HostCall::kListDirectory && call.path == path) ++listings;
    }
    return listings;
  }
};

TEST_F(SpelledFolderTest, AFolderSpelledAsTypedIsOpenedWithoutListingTheCrowdedFolderAbove) {
  files_.open_file("I", 1, "D:\\big\\PAF\\NOTES2.DAT", -1);
  EXPECT_EQ(files_.file_length(1), 300);
  EXPECT_EQ(listings_of("big"), 0) << "the crowded folder was listed";
  EXPECT_EQ(listings_of(""), 0) << "the drive's root was listed";
  EXPECT_EQ(host_.open_descriptors(), 1u) << "a folder looked at was left open";
}

TEST_F(SpelledFolderTest, AFolderInAnotherLetterCaseIsFoundInTheListing) {
  files_.open_file("I", 1, "D:\\BIG\\paf\\NOTES2.DAT", -1);
  EXPECT_EQ(files_.file_length(1), 300);
  EXPECT_EQ(listings_of("big"), 1);
}

TEST_F(SpelledFolderTest, AFolderTwoEntriesAnswerToIgnoringCaseIsNotFound) {
  EXPECT_EQ(error_of([&] { files_.open_file("I", 1, "D:\\big\\twin\\NOTES2.DAT", -1); }),
            error::kPathNotFound);
  // Spelled as one of them, it is that one.
  files_.open_file("I", 1, "D:\\big\\Twin\\NOTES2.DAT", -1);
  EXPECT_EQ(listings_of("big"), 1);
}

}  // namespace
}  // namespace vornel::testing_files
