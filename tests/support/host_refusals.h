// How the program must read each errno the host can give, written here from the reasons the
// record-file services know, apart from the program's own table: tests take their expectations
// from this list, and check the program's table against it row by row.
#pragma once

#include <span>

#include "services/files/host_errors.h"

namespace vornel::testing {

struct ErrnoReading {
  const char* name;     // the errno's name, for messages
  int error;            // the errno
  Refusal on_open;      // from an open or a directory lookup
  Refusal on_transfer;  // from a read, a write, a flush or a close
};

// Every errno the host's table must know.
[[nodiscard]] std::span<const ErrnoReading> errno_readings();

// The reason an errno must read as on an open or a lookup: kOther for an errno of no row.
[[nodiscard]] Refusal expected_refusal_on_open(int error);
[[nodiscard]] Refusal expected_refusal_on_transfer(int error);

}  // namespace vornel::testing
