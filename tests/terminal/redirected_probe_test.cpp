// The console on redirected standard input and output, both at once: keys one line each,
// lines up to their line end, CR LF line ends out, the run ending at the end of the input.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/terminal/scratch_dir.h"

namespace vornel {
namespace {

struct RedirectedCase {
  const char* name;
  const char* mode;
  std::string input;
  std::string output;
};

void PrintTo(const RedirectedCase& c, std::ostream* out) {
  *out << c.name;
}

std::string case_name(const ::testing::TestParamInfo<RedirectedCase>& tested) {
  return tested.param.name;
}

class RedirectedProbeTest : public ::testing::TestWithParam<RedirectedCase> {};

TEST_P(RedirectedProbeTest, WritesWhatTheConsoleShows) {
  const RedirectedCase& c = GetParam();
  testing::ScratchDir dir;
  dir.write("input", c.input);
  std::string command = std::string(VORNEL_PROBE) + " " + c.mode + " < " + dir.file("input") +
                        " > " + dir.file("output");
  EXPECT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(dir.read("output"), c.output);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, RedirectedProbeTest,
    ::testing::Values(
        RedirectedCase{"KeysUntilTheInputEnds", "keys", "ab\nc", "ready\r\n1: 61\r\n2: 63\r\n"},
        RedirectedCase{"KeysUntilQ", "keys", "\nq\rz", "ready\r\n1: 0d\r\n2: 71\r\n"},
        RedirectedCase{"LineUpToCrLf", "line", "x y\r\nz\r\n",
                       "ready\r\n> x y\r\nline: 78 20 79\r\n"},
        RedirectedCase{"LineWithoutALineEnd", "line", "ab", "ready\r\n> ab\r\nline: 61 62\r\n"},
        RedirectedCase{"NoLineAtTheEndOfTheInput", "line", "", "ready\r\n> error 62\r\n"}),
    case_name);

}  // namespace
}  // namespace vornel
