// vornel10: repairs the notes file NOTES2.DAT of a PAF data set in place. Sets up the console,
// the record files and the error state, runs the program and ends the run with its exit status
// (or as the signal that ended it, once the terminal is put back).
#include <clocale>
#include <cstdio>
#include <exception>

#include "repair/run_sequence.h"
#include "services/console/console.h"
#include "services/console/terminal/console_backend.h"
#include "services/files/host_file_system.h"
#include "services/files/record_files.h"
#include "services/runtime/error_state.h"
#include "services/runtime/interrupts.h"
#include "services/runtime/run_ending.h"

namespace {

constexpr int kUsageStatus = 2;
constexpr int kFailedStatus = 1;

// The program proper, once the console can be shown.
int run(vornel::ConsoleBackend& backend) {
  vornel::PosixHostFileSystem host;
  vornel::ErrorState errors;
  vornel::Console console(backend.sink(), backend.keys(), errors);
  vornel::RecordFiles files(host, errors);

  vornel::RunOutcome outcome = vornel::RunEnding(console, files, errors).run([&] {
    vornel::run_notes_repair(console, files, errors);
  });
  backend.finish(console.screen());
  if (outcome.signal != 0) vornel::die_of_signal(outcome.signal);
  return outcome.exit_status;
}

}  // namespace

int main(int argc, char** /*argv*/) {
  if (argc > 1) {
    std::fputs("usage: vornel10\nThe program takes no arguments: it asks for the data path.\n",
               stderr);
    return kUsageStatus;
  }
  vornel::install_interrupt_handlers();
  std::setlocale(LC_ALL, "");
  try {
    vornel::ConsoleBackend backend;
    return run(backend);
  } catch (const vornel::TerminalUnusable& unusable) {
    std::fprintf(stderr, "vornel10: %s\n", unusable.what());
    return kFailedStatus;
  } catch (const std::exception& unexpected) {
    // Reached only by a fault of the program itself; the terminal is back by now.
    std::fprintf(stderr, "vornel10: %s\n", unexpected.what());
    return kFailedStatus;
  }
}
