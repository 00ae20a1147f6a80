// The error trap's routing: which failures resume at the not-found screen, and the handler's
// effect on the error state either way.
#include <gtest/gtest.h>

#include "repair/run_sequence.h"
#include "services/runtime/run_error.h"
#include "tests/repair/case_name.h"

namespace vornel {
namespace {

// Puts the error state into the condition it has just after a trapped failure, then runs the
// handler and checks where it leads. Each case pairs the statement that failed with an error
// number, since the route depends on both. trap_resumes gives the expected route without touching
// the state, and run_trap_handler must agree with it, either by returning or by throwing.
struct RouteCase {
  const char* name;
  friend void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }
  std::uint16_t statement;
  std::uint16_t number;
  bool resumes;
};

class TrapRouting : public ::testing::TestWithParam<RouteCase> {};

// The statement numbers as the program sets them; the trap takes the error at that statement.
ErrorState trapped(const RouteCase& c) {
  // The order matters: the trap is armed and the statement begun before the error is offered, so
  // that the error is recorded against that statement.
  ErrorState errors;
  errors.arm_trap();
  errors.begin_statement(c.statement);
  // EXPECT is used because googletest's ASSERT macros return without a value and so cannot stand
  // in a function that returns one.
  EXPECT_TRUE(errors.offer_to_trap(c.number));
  return errors;
}

TEST_P(TrapRouting, ResumesOrEndsWithNoResume) {
  const RouteCase& c = GetParam();
  EXPECT_EQ(trap_resumes(c.statement, c.number), c.resumes);
  ErrorState errors = trapped(c);
  if (c.resumes) {
    run_trap_handler(errors);
    // Resuming clears the error number and leaves the handler, yet the number of the failing
    // statement stays readable.
    EXPECT_EQ(errors.error_number(), 0);
    EXPECT_FALSE(errors.handler_active());
    EXPECT_EQ(errors.error_statement_number(), c.statement);
    // The offer is accepted without arming the trap again, so a resume must leave it armed.
    EXPECT_TRUE(errors.offer_to_trap(error::kDiskFull)) << "the trap takes the next failure";
  } else {
    try {
      run_trap_handler(errors);
      // Reached only if the handler returns; without this line a wrong resume would pass
      // unnoticed, as the checks below sit in the catch block.
      ADD_FAILURE() << "the handler resumed";
    } catch (const RunError& raised) {
      EXPECT_EQ(raised.number, error::kNoResume);
      // The error is raised while the handler is still active, so it must go past the trap; taking
      // it would send the handler's own failure back into the handler.
      EXPECT_FALSE(errors.offer_to_trap(raised.number)) << "the trap must not take 19";
      EXPECT_EQ(errors.current_statement(), statement::kTrapHandler);
    }
  }
}

// File not found resumes at the pass start as well as at the existence open. Other errors depend
// on the statement: a path/file access error resumes at the existence open, but ends the run at
// the statement that follows it or at a block rewrite. A change to the routing has to keep both
// halves of such pairs.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrapRouting,
    ::testing::Values(
        RouteCase{"OpenFileNotFound", statement::kExistenceOpen, error::kFileNotFound, true},
        RouteCase{"OpenPathNotFound", statement::kExistenceOpen, error::kPathNotFound, true},
        RouteCase{"OpenAccessError", statement::kExistenceOpen, error::kPathFileAccessError, true},
        RouteCase{"OpenPermission", statement::kExistenceOpen, error::kPermissionDenied, true},
        RouteCase{"OpenBadName", statement::kExistenceOpen, error::kBadFileName, true},
        RouteCase{"OpenDeviceUnavailable", statement::kExistenceOpen, error::kDeviceUnavailable,
                  true},
        RouteCase{"OpenOutOfMemory", statement::kExistenceOpen, error::kOutOfMemory, true},
        RouteCase{"OpenDiskNotReady", statement::kExistenceOpen, error::kDiskNotReady, true},
        RouteCase{"OpenMediaError", statement::kExistenceOpen, error::kDiskMediaError, true},
        RouteCase{"OpenDeviceIoError", statement::kExistenceOpen, error::kDeviceIoError, true},
        RouteCase{"FileNotFoundElsewhere", statement::kPassStart, error::kFileNotFound, true},
        RouteCase{"InputPastEnd", statement::kPathPrompt, error::kInputPastEndOfFile, false},
        RouteCase{"ReopenAccessError", statement::kExistenceRest, error::kPathFileAccessError,
                  false},
        RouteCase{"IndividualsOpen", statement::kPassStart, error::kTooManyFiles, false},
        RouteCase{"BadRecordNumber", statement::kBlockRead, error::kBadRecordNumber, false},
        RouteCase{"WriteAccess", statement::kBlockRewrite, error::kPathFileAccessError, false},
        RouteCase{"WriteProtected", statement::kBlockRewrite, error::kPermissionDenied, false},
        RouteCase{"DiskFull", statement::kBlockRewrite, error::kDiskFull, false},
        RouteCase{"CursorOutOfRange", statement::kProgressNumber, error::kIllegalFunctionCall,
                  false}),
    testing::CaseName{});

}  // namespace
}  // namespace vornel
