// shared_console.exe PROGRAM [ARGUMENTS...]: runs the program on this console and ends with its
// exit status, as cmd does in a cmd window; the program then shares its console with another
// process, as in a cmd or PowerShell window. Unlike cmd it lets every console control event
// pass to the program, ignoring them itself. For the tests that drive the Windows program in
// tmux, where wine would give it a console of its own.
#include <windows.h>

#include <string>

namespace {

BOOL WINAPI ignore_control_event(DWORD) {
  return TRUE;
}

// The command line after this program's own name, exactly as it was given.
const wchar_t* rest_of_command_line() {
  const wchar_t* line = GetCommandLineW();
  bool quoted = false;
  for (; *line != L'\0'; ++line) {
    if (*line == L'"') quoted = !quoted;
    if (!quoted && (*line == L' ' || *line == L'\t')) break;
  }
  while (*line == L' ' || *line == L'\t') ++line;
  return line;
}

}  // namespace

int wmain() {
  SetConsoleCtrlHandler(ignore_control_event, TRUE);
  std::wstring command = rest_of_command_line();
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &child)) {
    return 127;
  }
  WaitForSingleObject(child.hProcess, INFINITE);
  DWORD status = 1;
  GetExitCodeProcess(child.hProcess, &status);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  return static_cast<int>(status);
}
