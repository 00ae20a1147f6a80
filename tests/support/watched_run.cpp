// The watched shell line.
#include "tests/support/watched_run.h"

namespace vornel::testing {

// The status is saved in s at once because the later commands overwrite $?; exec keeps the process
// id just written.
std::string watched_line(const std::string& command, const WatchFiles& files) {
  return "stty -g > " + files.modes_before + "; sh -c 'echo $$ > " + files.pid + "; exec " +
         command + "'; s=$?; echo $s > " + files.status + "; stty -g > " + files.modes_after +
         "; exit $s";
}

}  // namespace vornel::testing
