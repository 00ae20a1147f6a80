// The Windows program started with no standard handles at all (as a program may start it
// with STARTF_USESTDHANDLES and null handles): it must not crash, and with no input it ends as
// input that has ended, status 1, instead of waiting or failing in the C run-time.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

// The program's path as Windows (or wine, which maps / to drive Z:) takes it.
std::wstring program_path() {
  std::wstring path;
  for (char c : std::string(VORNEL10_BINARY)) path.push_back(c == '/' ? L'\\' : c);
  if (!path.empty() && path.front() == L'\\') path.insert(0, L"Z:");
  return path;
}

TEST(MissingHandles, ARunWithoutStandardHandlesEndsAsInputThatEnded) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nullptr;
  startup.hStdOutput = nullptr;
  startup.hStdError = nullptr;
  PROCESS_INFORMATION process{};
  std::wstring command = L"\"" + program_path() + L"\"";
  ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS,
                             nullptr, nullptr, &startup, &process))
      << GetLastError();
  const DWORD waited = WaitForSingleObject(process.hProcess, 20000);
  if (waited != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 99);
  EXPECT_EQ(waited, WAIT_OBJECT_0) << "the program waited for input that never comes";
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  EXPECT_EQ(code, 1u);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
}

}  // namespace
