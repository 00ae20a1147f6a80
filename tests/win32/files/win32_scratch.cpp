// The scratch folder: made under the short form of the temporary folder, so that every part
// of its path has a DOS name, and removed depth first.
#include "tests/win32/files/win32_scratch.h"

#include <windows.h>

#include <stdexcept>

#include "services/charset/utf16.h"

namespace vornel::testing_win32 {

namespace {

// Converts a host path to the form the wide system calls take. Backslashes matter to remove_tree,
// which joins names to the folder with them.
std::wstring wide_of(const std::string& utf8) {
  std::wstring wide = utf16_of_utf8(utf8).value();
  for (wchar_t& unit : wide) {
    if (unit == L'/') unit = L'\\';
  }
  return wide;
}

// Empties the folder before removing it, since RemoveDirectoryW refuses one that still has
// entries. Results are ignored, so a file that cannot be deleted leaves its folders behind without
// an exception.
void remove_tree(const std::wstring& folder) {
  WIN32_FIND_DATAW entry{};
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &entry);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = entry.cFileName;
      // Following "." or ".." would recurse into the same folder or climb out to its parent. In a
      // do-while, continue still runs FindNextFileW.
      if (name == L"." || name == L"..") continue;
      const std::wstring path = folder + L"\\" + name;
      // DeleteFileW refuses a read-only file, and a test may have left one. The folder check below
      // uses the attributes found by the search, so this change does not affect it.
      SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        remove_tree(path);
      } else {
        DeleteFileW(path.c_str());
      }
    } while (FindNextFileW(search, &entry));
    // The search must be closed first, as its open handle would hold the folder against removal.
    FindClose(search);
  }
  RemoveDirectoryW(folder.c_str());
}

}  // namespace

ScratchFolder::ScratchFolder() {
  wchar_t temp[MAX_PATH + 1] = {};
  if (GetTempPathW(MAX_PATH + 1, temp) == 0) throw std::runtime_error("no temporary folder");
  wchar_t short_temp[MAX_PATH + 1] = {};
  if (GetShortPathNameW(temp, short_temp, MAX_PATH + 1) == 0) {
    throw std::runtime_error("no short form of the temporary folder");
  }
  static unsigned counter = 0;
  // The name fits the 8.3 form: process 123456 making its first folder gives VW23456.1. The
  // temporary path already ends in a backslash.
  const std::wstring folder = std::wstring(short_temp) + L"VW" +
                              std::to_wstring(GetCurrentProcessId() % 100000) + L"." +
                              std::to_wstring(++counter % 1000);
  // An existing folder of that name is an error too, so a test cannot start among leftovers.
  if (!CreateDirectoryW(folder.c_str(), nullptr)) throw std::runtime_error("no scratch folder");
  host_path_ = utf8_of_utf16(folder).value();
  for (char& c : host_path_) {
    if (c == '\\') c = '/';
  }
}

ScratchFolder::~ScratchFolder() {
  remove_tree(wide_of(host_path_));
}

std::string ScratchFolder::path(const std::string& below) const {
  return below.empty() ? host_path_ : host_path_ + "/" + below;
}

std::string ScratchFolder::dos_name(const std::string& below) const {
  std::string name = path(below);
  for (char& c : name) {
    if (c == '/') c = '\\';
  }
  return name;
}

std::wstring ScratchFolder::wide(const std::string& below) const {
  return wide_of(path(below));
}

// Replaces an existing file; the folder it lies in must exist already.
void ScratchFolder::write(const std::string& below, const std::string& bytes) const {
  HANDLE file = CreateFileW(wide(below).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot write " + below);
  DWORD done = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
  CloseHandle(file);
}

// Sharing both reading and writing lets a test read a file that the host still holds open. Any
// failure to open gives "<missing>".
std::string ScratchFolder::read(const std::string& below) const {
  HANDLE file = CreateFileW(wide(below).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "<missing>";
  std::string bytes;
  char buffer[4096];
  DWORD done = 0;
  // A successful read of zero bytes marks the end of the file.
  while (ReadFile(file, buffer, sizeof buffer, &done, nullptr) && done > 0) {
    bytes.append(buffer, done);
  }
  CloseHandle(file);
  return bytes;
}

// Makes one level, so a parent must be made before its child; an existing folder throws.
void ScratchFolder::make_folder(const std::string& below) const {
  if (!CreateDirectoryW(wide(below).c_str(), nullptr)) {
    throw std::runtime_error("cannot make " + below);
  }
}

}  // namespace vornel::testing_win32
