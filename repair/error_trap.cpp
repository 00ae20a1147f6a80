// The trap handler.
#include "repair/error_trap.h"

#include "repair/statements.h"
#include "services/runtime/run_error.h"

namespace vornel {

bool trap_resumes(std::uint32_t failure_statement, std::uint16_t error_number) {
  // Both tests are always made; neither depends on the other.
  bool in_existence_open = failure_statement == std::uint32_t{statement::kExistenceOpen};
  bool file_not_found = error_number == error::kFileNotFound;
  return in_existence_open || file_not_found;
}

void run_trap_handler(ErrorState& errors) {
  errors.begin_statement(statement::kTrapHandler);
  if (trap_resumes(errors.error_statement_number(), errors.error_number())) {
    errors.resume();
    return;
  }
  end_of_handler(errors);
}

}  // namespace vornel
