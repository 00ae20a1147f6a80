// The Windows host file system: CreateFileW, ReadFile and WriteFile at an OVERLAPPED offset,
// CloseHandle, GetFileType and GetFileInformationByHandle, FlushFileBuffers, FindFirstFileW and
// FindNextFileW, GetCurrentDirectoryW and GetLogicalDrives. Every failure is the negative errno
// that the table of Windows codes gives for GetLastError.
#include "services/platform/win32/win32_host_file_system.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <vector>

#include "services/charset/utf16.h"
#include "services/files/windows_errors.h"
#include "services/files/windows_names.h"
#include "services/platform/win32/owned_handle.h"

namespace vornel {

namespace {

// The list's own numbers are the system's. The cross-compiler's headers lack the name of the
// quota code; its documented number stands in for it there.
#ifndef ERROR_DISK_QUOTA_EXCEEDED
#define ERROR_DISK_QUOTA_EXCEEDED 1295
#endif
#define VORNEL_WINDOWS_ERROR_CHECK(constant, name, number, error) \
  static_assert(windows_error::constant == name);
VORNEL_WINDOWS_ERRORS(VORNEL_WINDOWS_ERROR_CHECK)
#undef VORNEL_WINDOWS_ERROR_CHECK

// The first descriptor, above the numbers of the standard streams, as on POSIX.
constexpr int kFirstDescriptor = 3;

int last_error() {
  return -errno_of_windows_error(GetLastError());
}

// Past this length the system's path functions refuse a path (MAX_PATH, less the room a folder
// needs for a file name of 8.3 in it) unless it comes in the \\?\ form.
constexpr std::size_t kLongPath = 248;

// An absolute path in the \\?\ form, which the system takes as it is: "." and ".." are
// resolved here, as the system would have done.
std::wstring long_form(const std::wstring& path) {
  std::wstring prefix;
  std::size_t start = 0;
  if (path.size() >= 3 && path[1] == L':' && path[2] == L'\\') {
    prefix = L"\\\\?\\" + path.substr(0, 2);
    start = 2;
  } else if (path.starts_with(L"\\\\") && !path.starts_with(L"\\\\?\\") &&
             !path.starts_with(L"\\\\.\\")) {
    // \\server\share\... : the share stays the root.
    const std::size_t server_end = path.find(L'\\', 2);
    const std::size_t share_end =
        server_end == std::wstring::npos ? std::wstring::npos : path.find(L'\\', server_end + 1);
    if (share_end == std::wstring::npos) return path;
    prefix = L"\\\\?\\UNC\\" + path.substr(2, share_end - 2);
    start = share_end;
  } else {
    return path;  // relative, or in the \\?\ or \\.\ form already
  }
  std::vector<std::wstring> names;
  std::size_t at = start;
  while (at < path.size()) {
    const std::size_t next = std::min(path.find(L'\\', at + 1), path.size());
    std::wstring name = path.substr(at + 1, next - at - 1);
    if (name == L"..") {
      if (!names.empty()) names.pop_back();
    } else if (!name.empty() && name != L".") {
      names.push_back(std::move(name));
    }
    at = next;
  }
  std::wstring result = prefix;
  for (const std::wstring& name : names) result += L"\\" + name;
  if (names.empty()) result += L"\\";
  return result;
}

// The system's form of a host path: UTF-16 with '\' between components, an absolute one past
// kLongPath characters in the \\?\ form. nullopt for a path that is no valid UTF-8.
std::optional<std::wstring> system_path(const std::string& path) {
  auto wide = utf16_of_utf8(path);
  if (!wide) return std::nullopt;
  for (wchar_t& unit : *wide) {
    if (unit == L'/') unit = L'\\';
  }
  if (wide->size() >= kLongPath) return long_form(*wide);
  return wide;
}

// 0 when the path may be given to the system; else the errno it is refused with: a device of
// the system is unavailable, a name with a wildcard or not in UTF-8 names no file.
int refusal_of(const std::string& path) {
  if (path_names_windows_device(path)) return ENODEV;
  if (path_has_wildcard(path)) return ENOENT;
  return 0;
}

DWORD access_of(HostAccess access) {
  switch (access) {
    case HostAccess::kRead:
      return GENERIC_READ;
    case HostAccess::kWrite:
      return GENERIC_WRITE;
    case HostAccess::kReadWrite:
      return GENERIC_READ | GENERIC_WRITE;
  }
  return GENERIC_READ;
}

DWORD disposition_of(HostCreation creation) {
  switch (creation) {
    case HostCreation::kOpenExisting:
      return OPEN_EXISTING;
    case HostCreation::kCreateNew:
      return CREATE_NEW;
    case HostCreation::kOpenOrCreate:
      return OPEN_ALWAYS;
    case HostCreation::kCreateOrTruncate:
      return CREATE_ALWAYS;
  }
  return OPEN_EXISTING;
}

OVERLAPPED at_offset(std::int64_t offset) {
  OVERLAPPED overlapped{};
  const auto position = static_cast<std::uint64_t>(offset);
  overlapped.Offset = static_cast<DWORD>(position & 0xFFFFFFFFu);
  overlapped.OffsetHigh = static_cast<DWORD>(position >> 32);
  return overlapped;
}

// One transfer moves at most what a DWORD counts.
DWORD transfer_size(std::size_t count) {
  constexpr std::size_t kMost = std::numeric_limits<DWORD>::max();
  return static_cast<DWORD>(count < kMost ? count : kMost);
}

HostStatus status_of_handle(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info)) return HostStatus::failure(last_error());
  const std::uint64_t size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  const HostFileKind kind = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0
                                ? HostFileKind::kDirectory
                                : HostFileKind::kRegular;
  const std::uint64_t index = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  return {0,
          kind,
          static_cast<std::int64_t>(size),
          {info.dwVolumeSerialNumber, index},
          info.nNumberOfLinks};
}

}  // namespace

Win32HostFileSystem::~Win32HostFileSystem() {
  for (const Entry& entry : entries_) {
    if (entry.handle != nullptr) CloseHandle(entry.handle);
  }
}

const Win32HostFileSystem::Entry* Win32HostFileSystem::entry_of(int fd) const {
  if (fd < kFirstDescriptor) return nullptr;
  const auto index = static_cast<std::size_t>(fd - kFirstDescriptor);
  if (index >= entries_.size() || entries_[index].handle == nullptr) return nullptr;
  return &entries_[index];
}

void* Win32HostFileSystem::handle_of(int fd) const {
  const Entry* entry = entry_of(fd);
  return entry != nullptr ? entry->handle : nullptr;
}

int Win32HostFileSystem::add(Entry entry) {
  std::size_t index = 0;
  while (index < entries_.size() && entries_[index].handle != nullptr) ++index;
  if (index == entries_.size()) {
    if (entries_.size() >= static_cast<std::size_t>(std::numeric_limits<int>::max() - 4)) {
      CloseHandle(entry.handle);
      return -EMFILE;
    }
    try {
      entries_.push_back(std::move(entry));
    } catch (...) {
      CloseHandle(entry.handle);
      return -ENOMEM;
    }
  } else {
    entries_[index] = std::move(entry);
  }
  return static_cast<int>(index) + kFirstDescriptor;
}

int Win32HostFileSystem::open(const std::string& path, HostOpenMode mode) {
  return open_path(path, mode);
}

int Win32HostFileSystem::open_path(const std::string& path, HostOpenMode mode) {
  if (int refusal = refusal_of(path)) return -refusal;
  auto wide = system_path(path);
  if (!wide) return -ENOENT;
  // Not inherited by child processes (no security attributes), like a descriptor that closes
  // on exec.
  const DWORD access = access_of(mode.access);
  OwnedHandle handle(CreateFileW(wide->c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 disposition_of(mode.creation), FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!handle.usable()) return last_error();
  // The path is copied while the handle is still owned, so a copy that throws closes it; add()
  // closes it when it is refused.
  Entry entry{nullptr, access, {}, path};
  entry.handle = handle.release();
  return add(std::move(entry));
}

int Win32HostFileSystem::open_folder(const std::string& path) {
  if (int refusal = refusal_of(path)) return -refusal;
  auto wide = system_path(path);
  if (!wide) return -ENOENT;
  // Without FILE_SHARE_DELETE: the folder cannot be renamed or removed while it is held.
  OwnedHandle handle(CreateFileW(wide->c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!handle.usable()) return last_error();
  HostStatus status = status_of_handle(handle.get());
  if (status.result != 0 || status.kind != HostFileKind::kDirectory) {
    return status.result != 0 ? status.result : -ENOTDIR;
  }
  Entry entry{nullptr, 0, path, {}};  // copied while the handle is owned, as in open_path
  entry.handle = handle.release();
  return add(std::move(entry));
}

std::string Win32HostFileSystem::path_in(int folder, const std::string& name) const {
  const Entry* entry = entry_of(folder);
  if (entry == nullptr || entry->folder.empty()) return {};
  if (name.empty() || name.find_first_of("/\\") != std::string::npos) return {};
  return entry->folder.back() == '/' ? entry->folder + name : entry->folder + "/" + name;
}

int Win32HostFileSystem::open_in(int folder, const std::string& name, HostOpenMode mode) {
  std::string path = path_in(folder, name);
  if (path.empty()) return -EBADF;
  return open_path(path, mode);
}

HostListing Win32HostFileSystem::list_folder(int folder) {
  const Entry* entry = entry_of(folder);
  if (entry == nullptr || entry->folder.empty()) return {-EBADF, {}};
  return list_directory(entry->folder);
}

HostStatus Win32HostFileSystem::status_in(int folder, const std::string& name) {
  std::string path = path_in(folder, name);
  if (path.empty()) return HostStatus::failure(-EBADF);
  if (int refusal = refusal_of(path)) return HostStatus::failure(-refusal);
  auto wide = system_path(path);
  if (!wide) return HostStatus::failure(-ENOENT);
  // No access asked and every sharing allowed: this looks at the file without disturbing
  // whoever holds it.
  HANDLE handle = CreateFileW(wide->c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return HostStatus::failure(last_error());
  HostStatus status = status_of_handle(handle);
  CloseHandle(handle);
  return status;
}

int Win32HostFileSystem::lock(int fd, HostLock) {
  const Entry* entry = entry_of(fd);
  if (entry == nullptr || !entry->folder.empty()) return -EBADF;
  auto wide = system_path(entry->path);
  if (!wide) return -EBADF;
  const HostStatus before = status_of_handle(entry->handle);
  if (before.result != 0) return before.result;
  Entry& held = entries_[static_cast<std::size_t>(fd - kFirstDescriptor)];
  CloseHandle(held.handle);
  HANDLE sole = CreateFileW(wide->c_str(), held.access, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  const DWORD failure = sole == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
  if (sole == INVALID_HANDLE_VALUE) {
    // Another writer holds it: the descriptor goes on as it was, unlocked.
    sole = CreateFileW(wide->c_str(), held.access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  const int reopen_result = sole == INVALID_HANDLE_VALUE ? last_error() : 0;
  const HostStatus after =
      sole == INVALID_HANDLE_VALUE ? HostStatus::failure(reopen_result) : status_of_handle(sole);
  if (after.result != 0 || !(after.id == before.id)) {
    // Gone or replaced since it was opened: this descriptor no longer reaches that file.
    if (sole != INVALID_HANDLE_VALUE) CloseHandle(sole);
    held = Entry{};
    return after.result != 0 ? after.result : -ENOENT;
  }
  held.handle = sole;
  if (failure == ERROR_SHARING_VIOLATION || failure == ERROR_LOCK_VIOLATION) return -EAGAIN;
  if (failure != ERROR_SUCCESS) return -errno_of_windows_error(failure);
  return 0;
}

std::int64_t Win32HostFileSystem::pread(int fd, char* bytes, std::size_t count,
                                        std::int64_t offset) {
  void* handle = handle_of(fd);
  if (handle == nullptr) return -EBADF;
  if (offset < 0) return -EINVAL;
  OVERLAPPED overlapped = at_offset(offset);
  DWORD done = 0;
  if (!ReadFile(handle, bytes, transfer_size(count), &done, &overlapped)) {
    // A read that starts at or past the end of the file reads nothing.
    if (GetLastError() == ERROR_HANDLE_EOF) return 0;
    return last_error();
  }
  return static_cast<std::int64_t>(done);
}

std::int64_t Win32HostFileSystem::pwrite(int fd, const char* bytes, std::size_t count,
                                         std::int64_t offset) {
  void* handle = handle_of(fd);
  if (handle == nullptr) return -EBADF;
  if (offset < 0) return -EINVAL;
  OVERLAPPED overlapped = at_offset(offset);
  DWORD done = 0;
  if (!WriteFile(handle, bytes, transfer_size(count), &done, &overlapped)) return last_error();
  return static_cast<std::int64_t>(done);
}

int Win32HostFileSystem::close(int fd) {
  void* handle = handle_of(fd);
  if (handle == nullptr) return -EBADF;
  entries_[static_cast<std::size_t>(fd - kFirstDescriptor)] = Entry{};
  return CloseHandle(handle) ? 0 : last_error();
}

HostStatus Win32HostFileSystem::status(int fd) {
  void* handle = handle_of(fd);
  if (handle == nullptr) return HostStatus::failure(-EBADF);
  SetLastError(ERROR_SUCCESS);
  const DWORD type = GetFileType(handle);
  if (type == FILE_TYPE_CHAR) return {0, HostFileKind::kCharacterDevice, 0, {}, 1};
  if (type != FILE_TYPE_DISK) {
    if (type == FILE_TYPE_UNKNOWN && GetLastError() != ERROR_SUCCESS) {
      return HostStatus::failure(last_error());
    }
    return {0, HostFileKind::kOther, 0, {}, 1};
  }
  return status_of_handle(handle);
}

int Win32HostFileSystem::sync_data(int fd) {
  void* handle = handle_of(fd);
  if (handle == nullptr) return -EBADF;
  return FlushFileBuffers(handle) ? 0 : last_error();
}

HostListing Win32HostFileSystem::list_directory(const std::string& path) {
  if (int refusal = refusal_of(path)) return {-refusal, {}};
  auto wide = system_path(path);
  if (!wide || wide->empty()) return {-ENOENT, {}};
  std::wstring pattern = *wide;
  if (pattern.back() != L'\\') pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW entry{};
  HANDLE search =
      FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) {
    // A folder with no entries at all (a drive's root) finds no file; anything else is refused.
    const DWORD failure = GetLastError();
    const DWORD attributes = GetFileAttributesW(wide->c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      return {-ENOTDIR, {}};  // a file, not a folder
    }
    if (failure == ERROR_FILE_NOT_FOUND && attributes != INVALID_FILE_ATTRIBUTES) return {0, {}};
    return {-errno_of_windows_error(failure), {}};
  }
  HostListing listing;
  do {
    const std::wstring_view name = entry.cFileName;
    if (name == L"." || name == L"..") continue;
    // A name that is no valid UTF-16 (an unpaired surrogate) has no form that a typed name
    // could equal: it is passed over.
    if (auto utf8 = utf8_of_utf16(name)) listing.names.push_back(std::move(*utf8));
  } while (FindNextFileW(search, &entry));
  const DWORD failure = GetLastError();
  FindClose(search);
  if (failure != ERROR_NO_MORE_FILES) return {-errno_of_windows_error(failure), {}};
  return listing;
}

HostDirectory Win32HostFileSystem::working_directory() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(path.size()), path.data());
    if (length == 0) return {last_error(), {}};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.assign(length, L'\0');  // the length asked for counts the closing NUL
  }
  auto utf8 = utf8_of_utf16(path);
  if (!utf8) return {-ENOENT, {}};
  for (char& c : *utf8) {
    if (c == '\\') c = '/';
  }
  if (utf8->size() >= 2 && (*utf8)[1] == ':' && (*utf8)[0] >= 'a' && (*utf8)[0] <= 'z') {
    (*utf8)[0] = static_cast<char>((*utf8)[0] - 'a' + 'A');
  }
  return {0, std::move(*utf8)};
}

std::optional<HostDrives> Win32HostFileSystem::own_drives() {
  HostDrives drives;
  const DWORD present = GetLogicalDrives();
  for (int i = 0; i < 26; ++i) {
    if ((present & (DWORD{1} << i)) == 0) continue;
    const char letter = static_cast<char>('A' + i);
    drives.roots.emplace_back(letter, std::string(1, letter) + ":/");
  }
  HostDirectory current = working_directory();
  if (current.result == 0 && current.path.size() >= 2 && current.path[1] == ':' &&
      current.path[0] >= 'A' && current.path[0] <= 'Z') {
    drives.current = current.path[0];
  }
  return drives;
}

}  // namespace vornel
