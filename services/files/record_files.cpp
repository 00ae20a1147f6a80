// Record files: opening, file length, closing, and the bookkeeping of the open-file entries.
#include "services/files/record_files.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <limits>
#include <new>
#include <utility>
#include <vector>

#include "services/charset/letter_case.h"
#include "services/model/dos_names.h"
#include "services/runtime/run_error.h"

namespace vornel {

namespace {

struct ModeLetter {
  char letter;
  FileMode mode;
};

// The system itself opens files only with I and R; O, A and B are accepted all the same.
constexpr std::array<ModeLetter, 5> kModeLetters{{{'I', FileMode::kInput},
                                                  {'O', FileMode::kOutput},
                                                  {'A', FileMode::kAppend},
                                                  {'R', FileMode::kRandom},
                                                  {'B', FileMode::kBinary}}};

// The first character of the mode text, in either case, names the mode.
FileMode mode_of(const Text& mode) {
  const char letter = mode.empty() ? '\0' : ascii_upper(mode.front());
  for (const ModeLetter& entry : kModeLetters) {
    if (entry.letter == letter) return entry.mode;
  }
  raise_error(error::kBadFileMode);
}

FileAction open_action(FileMode mode) {
  return mode == FileMode::kInput ? FileAction::kOpenInput : FileAction::kOpenRandom;
}

}  // namespace

RecordFiles::OpenFile* RecordFiles::find(std::int16_t number) {
  if (number < 1 || number > kHighestFileNumber) return nullptr;
  auto& entry = files_[static_cast<std::size_t>(number)];
  return entry ? &*entry : nullptr;
}

const RecordFiles::OpenFile* RecordFiles::find(std::int16_t number) const {
  if (number < 1 || number > kHighestFileNumber) return nullptr;
  const auto& entry = files_[static_cast<std::size_t>(number)];
  return entry ? &*entry : nullptr;
}

RecordFiles::OpenFile& RecordFiles::random_file(std::int16_t number) {
  OpenFile* file = find(number);
  if (file == nullptr) raise_error(error::kBadFileNameOrNumber);
  if (file->mode != FileMode::kRandom) raise_error(error::kBadFileMode);
  return *file;
}

void RecordFiles::release(std::int16_t number) {
  auto& entry = files_[static_cast<std::size_t>(number)];
  entry->buffer->open = false;
  Text().swap(entry->buffer->bytes);
  entry.reset();
}

std::uint16_t RecordFiles::refused(const OpenFile& file, int error, FileAction action) const {
  std::uint16_t number = error_number_for(refusal_on_transfer(error), action);
  // On a character device a failed transfer is a device error, not a file access error.
  bool device_error = number == error::kPathFileAccessError || number == error::kDiskFull;
  if (file.character_device && device_error && action != FileAction::kClose) {
    return error::kDeviceIoError;
  }
  return number;
}

void RecordFiles::disk_full(std::int16_t number) {
  OpenFile& file = *find(number);
  std::uint16_t failure = refused(file, ENOSPC, FileAction::kWrite);
  (void)host_.close(file.fd);
  release(number);
  raise_error(failure);
}

void RecordFiles::add_entry(std::int16_t number, OpenFile file) {
  try {
    file.buffer = std::make_shared<RecordBuffer>(
        RecordBuffer{Text(static_cast<std::size_t>(file.record_length), '\0'), true});
  } catch (const std::bad_alloc&) {
    (void)host_.close(file.fd);
    raise_error(error::kOutOfMemory);
  }
  files_[static_cast<std::size_t>(number)] = std::move(file);
}

RecordFiles::RecordFiles(HostFileSystem& host, ErrorState& errors)
    : host_(host),
      errors_(errors),
      // A malformed VORNEL_DRIVES maps no drive: only C: is there.
      drives_(DriveMap::of_host(host)) {}

RecordFiles::~RecordFiles() {
  for (auto& entry : files_) {
    if (entry) (void)host_.close(entry->fd);  // too late to report anything
  }
}

void RecordFiles::open_file(const Text& mode, std::int16_t number, const Text& name,
                            std::int16_t record_length, const Site& where) {
  open(mode, number, name, record_length, MissingFile::kCreate, where);
}

void RecordFiles::open_existing_file(const Text& mode, std::int16_t number, const Text& name,
                                     std::int16_t record_length, const Site& where) {
  open(mode, number, name, record_length, MissingFile::kNotFound, where);
}

namespace {

// The folder of a normalised name: its drive (or root of its own) and all but its last
// component.
NormalisedName folder_of(NormalisedName name) {
  name.components.pop_back();
  return name;
}

// True when the name is one entry in the folder: the same root, and the same folders in the
// same forms.
bool lies_in(const NormalisedName& folder, const NormalisedName& name) {
  if (name.drive != folder.drive || ascii_upper(name.own_root) != ascii_upper(folder.own_root) ||
      name.components.size() != folder.components.size() + 1) {
    return false;
  }
  return std::equal(
      folder.components.begin(), folder.components.end(), name.components.begin(),
      [](const NameComponent& a, const NameComponent& b) { return a.form == b.form; });
}

// A host path split into its folder and its last entry ("/" and "C:/" keep their slash).
std::pair<std::string, std::string> split_host_path(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {std::string(), path};
  const bool root = slash == 0 || path[slash - 1] == ':';
  return {path.substr(0, root ? slash + 1 : slash), path.substr(slash + 1)};
}

}  // namespace

RecordFiles::Place RecordFiles::place_of(HostNames& names, const NameToOpen& name,
                                         FileAction action) {
  const NormalisedName& normalised = name.name;
  if (name.in_held_folder) {
    HostPath entry = names.locate_in_folder(held_->handle->fd(), held_->path, normalised);
    if (entry.refusal) raise_error(error_number_for(*entry.refusal, action));
    return {
        held_->handle,
        {held_->handle->fd(), entry.path, entry.may_create ? entry.create_path : std::string()}};
  }
  // A name that several entries answer to names none of them: it is not found (53, or 76 for a
  // folder on the way), so nothing is opened or made.
  HostPath path = names.locate(normalised);
  if (path.refusal) raise_error(error_number_for(*path.refusal, action));
  auto [folder_path, entry] = split_host_path(path.path);
  std::shared_ptr<FolderHandle> folder = open_folder(folder_path, action);
  std::string create_entry = path.may_create ? split_host_path(path.create_path).second : "";
  return {folder, {folder->fd(), entry, create_entry}};
}

RecordFiles::NameToOpen RecordFiles::normalise(HostNames& names, const Text& name) const {
  if (held_ && held_->stands_for && name.size() > held_->stands_for->size() &&
      name.starts_with(*held_->stands_for)) {
    const Text& folder = *held_->stands_for;
    const Text entry = name.substr(folder.size());
    if (entry.find_first_of("\\/") == Text::npos) {
      // The entry is judged as a name at a root, so that the folder's own name plays no part;
      // it keeps the drive the folder's data path names.
      const char named = folder.size() >= 2 && folder[1] == ':' ? ascii_upper(folder[0]) : '\0';
      const char drive = named >= 'A' && named <= 'Z' ? named : drives_.current_drive();
      NormalisedName alone = normalise_dos_name(Text{drive, ':', '\\'} + entry, drive,
                                                [](char) { return std::optional<Text>(); });
      if (alone.error != 0) return {std::move(alone)};
      if (alone.components.size() != 1) return {{{}, error::kBadFileName, {}}};
      alone.name = folder + alone.components.back().form;
      return {std::move(alone), true};
    }
  }
  NormalisedName normalised = names.normalise(name);
  const bool in_held_folder =
      normalised.error == 0 && held_ && held_->name && lies_in(*held_->name, normalised);
  return {std::move(normalised), in_held_folder};
}

std::shared_ptr<RecordFiles::FolderHandle> RecordFiles::open_folder(const std::string& path,
                                                                    FileAction action) {
  int fd = host_.open_folder(path);
  if (fd < 0) {
    Refusal refusal = refusal_on_open(-fd);
    if (refusal == Refusal::kFileMissing) refusal = Refusal::kPathMissing;
    raise_error(error_number_for(refusal, action));
  }
  try {
    return std::make_shared<FolderHandle>(host_, fd);
  } catch (const std::bad_alloc&) {
    (void)host_.close(fd);
    raise_error(error::kOutOfMemory);
  }
}

void RecordFiles::open(const Text& mode, std::int16_t number, const Text& name,
                       std::int16_t record_length, MissingFile missing, const Site& where) {
  errors_.note_operation(where);
  FileMode file_mode = mode_of(mode);
  if (name.empty()) raise_error(error::kBadFileNameOrNumber);
  // In the held folder the lookup that found it is used again, with the listings it read.
  std::optional<HostNames> own_names;
  HostNames& names = held_ ? *held_->names : own_names.emplace(host_, drives_);
  bool device = names_device(name);
  NameToOpen to_open;
  if (!device) {
    to_open = normalise(names, name);
    if (to_open.name.error != 0) raise_error(to_open.name.error);
  }
  if (number < 1 || number > kHighestFileNumber) raise_error(error::kBadFileNameOrNumber);
  if (find(number) != nullptr) raise_error(error::kFileAlreadyOpen);
  if (record_length == -1) record_length = kDefaultRecordLength;
  if (record_length < 1) raise_error(error::kIllegalFunctionCall);
  // The DOS devices do not exist on this host.
  if (device) raise_error(error::kDeviceUnavailable);

  // The root of a drive is a folder: it opens as no file, and a random open must not make one
  // where the drive's folder is missing.
  if (to_open.name.components.empty()) {
    raise_error(error_number_for(Refusal::kAccessDenied, open_action(file_mode)));
  }
  Place place = place_of(names, to_open, open_action(file_mode));
  HostOpen opened = open_on_host(host_, place.at, file_mode, missing);
  if (opened.error != 0) raise_error(opened.error);

  OpenFile file;
  file.mode = file_mode;
  file.fd = opened.fd;
  file.character_device = opened.character_device;
  file.record_length = record_length;
  // The file keeps its folder only when that is the one held: any other is closed again now.
  if (held_ && place.folder == held_->handle) file.folder = std::move(place.folder);
  file.entry = opened.created ? place.at.create_entry : place.at.entry;
  file.access = opened.access;
  file.created = opened.created;
  file.id = opened.status.id;
  file.length_at_open = opened.status.size;
  file.written_end = opened.status.size;
  add_entry(number, std::move(file));
}

void RecordFiles::hold_folder(const Text& name, const Site& where) {
  errors_.note_operation(where);
  if (name.empty()) raise_error(error::kBadFileNameOrNumber);
  if (names_device(name)) raise_error(error::kDeviceUnavailable);
  auto names = std::make_unique<HostNames>(host_, drives_);
  names->keep_listings();
  NormalisedName normalised = names->normalise(name);
  if (normalised.error != 0) raise_error(normalised.error);
  if (normalised.components.empty()) {
    raise_error(error_number_for(Refusal::kAccessDenied, FileAction::kOpenInput));
  }
  held_.reset();
  // Only the folders are looked up: the file is found in the folder once it is held.
  HostPath path = names->locate_folder(normalised);
  if (path.refusal) {
    Refusal refusal =
        *path.refusal == Refusal::kFileMissing ? Refusal::kPathMissing : *path.refusal;
    raise_error(error_number_for(refusal, FileAction::kOpenInput));
  }
  held_ = HeldFolder{open_folder(path.path, FileAction::kOpenInput), folder_of(normalised),
                     path.path, std::nullopt, std::move(names)};
}

namespace {

// A host path that does not start at a root or a drive, taken from the working directory, so
// that the folder held is named by where it is.
std::string from_working_directory(HostFileSystem& host, const std::string& path) {
  const bool rooted =
      path.starts_with('/') || path.starts_with('\\') || (path.size() >= 2 && path[1] == ':');
  if (rooted) return path;
  const HostDirectory working = host.working_directory();
  if (working.result != 0 || working.path.empty()) return path;
  return working.path.back() == '/' ? working.path + path : working.path + "/" + path;
}

}  // namespace

void RecordFiles::hold_host_folder(const std::string& given_path, const Text& folder,
                                   const Site& where) {
  errors_.note_operation(where);
  held_.reset();
  const std::string host_path = from_working_directory(host_, given_path);
  // It has no name of a drive's folder: only the names in it that begin with `folder` reach it.
  auto names = std::make_unique<HostNames>(host_, drives_);
  names->keep_listings();
  held_ = HeldFolder{open_folder(host_path, FileAction::kOpenInput), std::nullopt, host_path,
                     folder, std::move(names)};
}

std::optional<std::string> RecordFiles::held_folder_path() const {
  if (!held_) return std::nullopt;
  return held_->path;
}

std::optional<std::pair<int, std::string>> RecordFiles::held_entry(std::int16_t number) const {
  const OpenFile* file = find(number);
  if (file == nullptr || !file->folder) return std::nullopt;
  return std::pair{file->folder->fd(), file->entry};
}

void RecordFiles::release_folder() {
  held_.reset();
}

bool RecordFiles::lock_file(std::int16_t number, HostLock lock, const Site& where) {
  errors_.note_operation(where);
  OpenFile* file = find(number);
  if (file == nullptr) raise_error(error::kBadFileNameOrNumber);
  // A file open only for reading can only be locked for reading.
  if (file->access == HostAccess::kRead) lock = HostLock::kShared;
  int result = 0;
  do {
    result = host_.lock(file->fd, lock);
  } while (result == -EINTR);
  if (result == -EAGAIN) raise_error(error::kPermissionDenied);
  if (result == 0) return true;
  // A file system that has no locks is used without them; any other refusal (the file gone
  // from under its descriptor) ends the run as a refused transfer does.
  if (result == -ENOLCK || result == -EINVAL || result == -ENOTSUP || result == -EOPNOTSUPP ||
      result == -ENOSYS) {
    return false;
  }
  raise_error(refused(*file, -result, FileAction::kRead));
}

FileIdentity RecordFiles::file_identity(std::int16_t number, const Site& where) {
  errors_.note_operation(where);
  OpenFile* file = find(number);
  if (file == nullptr) raise_error(error::kBadFileNameOrNumber);
  HostStatus status = host_.status(file->fd);
  if (status.result != 0) raise_error(error::kPathFileAccessError);
  return {status.id, status.links, file->created};
}

FileChange RecordFiles::change_since_open(std::int16_t number, const Site& where) {
  errors_.note_operation(where);
  OpenFile* file = find(number);
  if (file == nullptr) raise_error(error::kBadFileNameOrNumber);
  if (!file->folder) return FileChange::kNone;
  HostStatus named = host_.status_in(file->folder->fd(), file->entry);
  if (named.result == -ENOENT) return FileChange::kGone;
  if (named.result != 0) raise_error(error::kPathFileAccessError);
  if (named.id != file->id) return FileChange::kReplaced;
  HostStatus open = host_.status(file->fd);
  if (open.result != 0) raise_error(error::kPathFileAccessError);
  if (open.size != file->written_end) return FileChange::kResized;
  return FileChange::kNone;
}

std::int32_t RecordFiles::file_length(std::int16_t number, const Site& where) {
  errors_.note_operation(where);
  OpenFile* file = find(number);
  if (file == nullptr) raise_error(error::kBadFileNameOrNumber);
  HostStatus status = host_.status(file->fd);
  // A size that a signed 32-bit length cannot hold is refused like a file end out of reach.
  if (status.result != 0 || status.size > std::numeric_limits<std::int32_t>::max()) {
    raise_error(error::kBadRecordNumber);
  }
  return static_cast<std::int32_t>(status.size);
}

void RecordFiles::close_files(std::initializer_list<std::int16_t> numbers, const Site& where) {
  errors_.note_operation(where);
  std::vector<std::int16_t> chosen(numbers);
  if (chosen.empty()) {
    for (std::int16_t n = 1; n <= kHighestFileNumber; ++n) chosen.push_back(n);
  }
  // Every listed file is closed even when an earlier close fails; the first failure is raised.
  std::uint16_t failure = 0;
  for (std::int16_t number : chosen) {
    OpenFile* file = find(number);
    if (file == nullptr) continue;
    int result = host_.close(file->fd);
    if (result < 0 && failure == 0) failure = refused(*file, -result, FileAction::kClose);
    release(number);
  }
  // Closing every file ends the work in the held folder too.
  if (numbers.size() == 0) held_.reset();
  if (failure != 0) raise_error(failure);
}

bool RecordFiles::any_open() const {
  for (const auto& entry : files_) {
    if (entry) return true;
  }
  return false;
}

}  // namespace vornel
