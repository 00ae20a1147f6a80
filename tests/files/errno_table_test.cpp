// The program's errno table against the tests' own list of how each errno must read, row by
// row, on an open and on a transfer; an errno of no row reads as "other".
#include <gtest/gtest.h>

#include <cerrno>

#include "services/files/host_errors.h"
#include "tests/support/host_refusals.h"

namespace vornel::testing_files {
namespace {

using testing::ErrnoReading;

class ErrnoTable : public ::testing::TestWithParam<ErrnoReading> {};

TEST_P(ErrnoTable, ReadsAsTheListSays) {
  const ErrnoReading& reading = GetParam();
  EXPECT_EQ(refusal_on_open(reading.error), reading.on_open) << "on an open";
  EXPECT_EQ(refusal_on_transfer(reading.error), reading.on_transfer) << "on a transfer";
}

INSTANTIATE_TEST_SUITE_P(Rows, ErrnoTable, ::testing::ValuesIn(testing::errno_readings()),
                         [](const ::testing::TestParamInfo<ErrnoReading>& case_info) {
                           return std::string(case_info.param.name);
                         });

TEST(ErrnoTable, AnErrnoOfNoRowIsOther) {
  for (int error : {EINVAL, EAGAIN, EINTR, ESPIPE}) {
    EXPECT_EQ(refusal_on_open(error), Refusal::kOther) << error;
    EXPECT_EQ(refusal_on_transfer(error), Refusal::kOther) << error;
  }
}

}  // namespace
}  // namespace vornel::testing_files
