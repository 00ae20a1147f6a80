// The process-wide settings of a run on Windows.
#include "services/platform/win32/process_setup.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string_view>

#include "services/charset/utf16.h"

namespace vornel {

void set_up_process() {
  for (std::FILE* stream : {stdin, stdout, stderr}) _setmode(_fileno(stream), _O_BINARY);
}

std::vector<std::string> arguments_in_utf8(int argc, wchar_t** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    // A byte that never occurs in UTF-8 stands for an argument that is not valid UTF-16.
    arguments.push_back(utf8_of_utf16(std::wstring_view(argv[i])).value_or("\xFF"));
  }
  return arguments;
}

}  // namespace vornel
