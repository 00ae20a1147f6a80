// The record buffer of an open file, shared by the file's entry and the views laid on it.
#pragma once

#include "services/text.h"

namespace vornel {

struct RecordBuffer {
  Text bytes;        // the record length's worth of bytes
  bool open = true;  // cleared when the file is closed; views of it then read as empty
};

}  // namespace vornel
