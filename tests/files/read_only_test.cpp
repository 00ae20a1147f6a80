// A real read-only case: the probe program runs as an unprivileged user (the tests run as
// root, who may write any file) on a file it may read but not write, in a folder it may not
// write to.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "tests/files/temp_folder.h"

namespace vornel::testing_files {
namespace {

constexpr const char* kSetpriv = "/usr/bin/setpriv";

std::string run(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char chunk[256];
  while (std::fgets(chunk, sizeof chunk, pipe) != nullptr) output += chunk;
  pclose(pipe);
  return output;
}

TEST(ReadOnlyTest, ARandomFileThatOnlyOpensForReadingFailsAtItsFirstWrite) {
  if (geteuid() != 0 || access(kSetpriv, X_OK) != 0) {
    GTEST_SKIP() << "needs root and setpriv to run as an unprivileged user";
  }
  TempFolder folder;
  namespace fs = std::filesystem;
  fs::permissions(folder.path(), fs::perms(0755));
  folder.write("notes2.dat", pattern_bytes(600));
  fs::permissions(folder.path() / "notes2.dat", fs::perms(0644));
  fs::copy_file(VORNEL_READ_ONLY_PROBE, folder.path() / "probe");
  fs::permissions(folder.path() / "probe", fs::perms(0755));

  std::string output =
      run("cd '" + folder.path().string() + "' && " + kSetpriv +
          " --reuid=nobody --regid=nogroup --clear-groups ./probe NOTES2.DAT INDIV2.DAT 2>&1");
  // NOTES2.DAT opens for reading only and its write is refused; INDIV2.DAT cannot be made.
  EXPECT_EQ(output, "NOTES2.DAT 0 75\nINDIV2.DAT 75\n");
  EXPECT_EQ(folder.read("notes2.dat"), pattern_bytes(600));
  EXPECT_FALSE(fs::exists(folder.path() / "INDIV2.DAT"));
}

}  // namespace
}  // namespace vornel::testing_files
