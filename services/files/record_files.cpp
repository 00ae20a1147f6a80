// Record files: opening, file length, closing, and the bookkeeping of the open-file entries.
#include "services/files/record_files.h"

#include <array>
#include <cerrno>
#include <limits>
#include <new>
#include <utility>
#include <vector>

#include "services/charset/letter_case.h"
#include "services/files/record_files_impl.h"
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

RecordFiles::Impl::Impl(HostFileSystem& host_in, ErrorState& errors_in)
    : host(host_in),
      errors(errors_in),
      // A malformed VORNEL_DRIVES maps no drive: only C: is there.
      drives(DriveMap::of_host(host_in)) {}

OpenFile* RecordFiles::Impl::find(std::int16_t number) {
  if (number < 1 || number > kHighestFileNumber) return nullptr;
  auto& entry = files[static_cast<std::size_t>(number)];
  return entry ? &*entry : nullptr;
}

OpenFile& RecordFiles::Impl::random_file(std::int16_t number) {
  OpenFile* file = find(number);
  if (file == nullptr) raise_error(error::kBadFileNameOrNumber);
  if (file->mode != FileMode::kRandom) raise_error(error::kBadFileMode);
  return *file;
}

void RecordFiles::Impl::release(std::int16_t number) {
  auto& entry = files[static_cast<std::size_t>(number)];
  entry->buffer->open = false;
  Text().swap(entry->buffer->bytes);
  entry.reset();
}

std::uint16_t RecordFiles::Impl::refused(const OpenFile& file, int error, FileAction action) const {
  std::uint16_t number = error_number_for(refusal_on_transfer(error), action);
  // On a character device a failed transfer is a device error, not a file access error.
  bool device_error = number == error::kPathFileAccessError || number == error::kDiskFull;
  if (file.character_device && device_error && action != FileAction::kClose) {
    return error::kDeviceIoError;
  }
  return number;
}

void RecordFiles::Impl::disk_full(std::int16_t number) {
  OpenFile& file = *find(number);
  std::uint16_t failure = refused(file, ENOSPC, FileAction::kWrite);
  (void)host.close(file.fd);
  release(number);
  raise_error(failure);
}

void RecordFiles::Impl::add_entry(std::int16_t number, OpenFile file) {
  try {
    file.buffer = std::make_shared<RecordBuffer>(
        RecordBuffer{Text(static_cast<std::size_t>(file.record_length), '\0'), true});
  } catch (const std::bad_alloc&) {
    (void)host.close(file.fd);
    raise_error(error::kOutOfMemory);
  }
  files[static_cast<std::size_t>(number)] = std::move(file);
}

RecordFiles::RecordFiles(HostFileSystem& host, ErrorState& errors)
    : impl_(std::make_unique<Impl>(host, errors)) {}

RecordFiles::~RecordFiles() {
  for (auto& entry : impl_->files) {
    if (entry) (void)impl_->host.close(entry->fd);  // too late to report anything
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

// The folder of a normalised name: everything before its last backslash.
Text folder_of(const Text& normalised) {
  return normalised.substr(0, normalised.rfind('\\'));
}

// A host path split into its folder and its last entry ("/" and "C:/" keep their slash).
std::pair<std::string, std::string> split_host_path(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {std::string(), path};
  const bool root = slash == 0 || path[slash - 1] == ':';
  return {path.substr(0, root ? slash + 1 : slash), path.substr(slash + 1)};
}

}  // namespace

// The folder a name lies in, opened (or the held one) with the entries to open and to make.
struct RecordFiles::Impl::Place {
  std::shared_ptr<FolderHandle> folder;
  EntryInFolder at;
};

RecordFiles::Impl::Place RecordFiles::Impl::place_of(HostNames& names,
                                                     const NormalisedName& normalised,
                                                     FileAction action) {
  if (held && held->name == folder_of(normalised.name)) {
    HostPath entry = names.locate_in_folder(held->handle->fd(), held->path, normalised);
    if (entry.refusal) raise_error(error_number_for(*entry.refusal, action));
    return {held->handle,
            {held->handle->fd(), entry.path, entry.may_create ? entry.create_path : std::string()}};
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

NormalisedName RecordFiles::Impl::normalise(HostNames& names, const Text& name) const {
  if (held && held->stands_for && name.size() > held->stands_for->size() &&
      name.starts_with(*held->stands_for)) {
    const Text entry = name.substr(held->stands_for->size());
    if (entry.find_first_of("\\/") == Text::npos) {
      // The entry is judged as a name at a root, so that the folder's own name plays no part.
      NormalisedName alone =
          normalise_dos_name("C:\\" + entry, 'C', [](char) { return std::optional<Text>(); });
      if (alone.error != 0) return alone;
      if (alone.components.size() != 1) return {{}, error::kBadFileName, {}};
      alone.name = held->name + alone.name.substr(2);
      return alone;
    }
  }
  return names.normalise(name);
}

std::shared_ptr<FolderHandle> RecordFiles::Impl::open_folder(const std::string& path,
                                                             FileAction action) {
  int fd = host.open_folder(path);
  if (fd < 0) {
    Refusal refusal = refusal_on_open(-fd);
    if (refusal == Refusal::kFileMissing) refusal = Refusal::kPathMissing;
    raise_error(error_number_for(refusal, action));
  }
  try {
    return std::make_shared<FolderHandle>(host, fd);
  } catch (const std::bad_alloc&) {
    (void)host.close(fd);
    raise_error(error::kOutOfMemory);
  }
}

void RecordFiles::open(const Text& mode, std::int16_t number, const Text& name,
                       std::int16_t record_length, MissingFile missing, const Site& where) {
  impl_->errors.note_operation(where);
  FileMode file_mode = mode_of(mode);
  if (name.empty()) raise_error(error::kBadFileNameOrNumber);
  // In the held folder the lookup that found it is used again, with the listings it read.
  std::optional<HostNames> own_names;
  HostNames& names =
      impl_->held ? *impl_->held->names : own_names.emplace(impl_->host, impl_->drives);
  bool device = names_device(name);
  NormalisedName normalised;
  if (!device) {
    normalised = impl_->normalise(names, name);
    if (normalised.error != 0) raise_error(normalised.error);
  }
  if (number < 1 || number > kHighestFileNumber) raise_error(error::kBadFileNameOrNumber);
  if (impl_->find(number) != nullptr) raise_error(error::kFileAlreadyOpen);
  if (record_length == -1) record_length = kDefaultRecordLength;
  if (record_length < 1) raise_error(error::kIllegalFunctionCall);
  // The DOS devices do not exist on this host.
  if (device) raise_error(error::kDeviceUnavailable);

  // The root of a drive is a folder: it opens as no file, and a random open must not make one
  // where the drive's folder is missing.
  if (split_normalised_name(normalised.name).components.empty()) {
    raise_error(error_number_for(Refusal::kAccessDenied, open_action(file_mode)));
  }
  Impl::Place place = impl_->place_of(names, normalised, open_action(file_mode));
  HostOpen opened = open_on_host(impl_->host, place.at, file_mode, missing);
  if (opened.error != 0) raise_error(opened.error);

  OpenFile file;
  file.mode = file_mode;
  file.fd = opened.fd;
  file.character_device = opened.character_device;
  file.record_length = record_length;
  file.name = std::move(normalised.name);
  // The file keeps its folder only when that is the one held: any other is closed again now.
  if (impl_->held && place.folder == impl_->held->handle) file.folder = std::move(place.folder);
  file.entry = opened.created ? place.at.create_entry : place.at.entry;
  file.access = opened.access;
  file.created = opened.created;
  file.id = opened.status.id;
  file.length_at_open = opened.status.size;
  file.written_end = opened.status.size;
  impl_->add_entry(number, std::move(file));
}

void RecordFiles::hold_folder(const Text& name, const Site& where) {
  impl_->errors.note_operation(where);
  if (name.empty()) raise_error(error::kBadFileNameOrNumber);
  if (names_device(name)) raise_error(error::kDeviceUnavailable);
  auto names = std::make_unique<HostNames>(impl_->host, impl_->drives);
  names->keep_listings();
  NormalisedName normalised = names->normalise(name);
  if (normalised.error != 0) raise_error(normalised.error);
  if (split_normalised_name(normalised.name).components.empty()) {
    raise_error(error_number_for(Refusal::kAccessDenied, FileAction::kOpenInput));
  }
  impl_->held.reset();
  // Only the folders are looked up: the file is found in the folder once it is held.
  HostPath path = names->locate_folder(normalised);
  if (path.refusal) {
    Refusal refusal =
        *path.refusal == Refusal::kFileMissing ? Refusal::kPathMissing : *path.refusal;
    raise_error(error_number_for(refusal, FileAction::kOpenInput));
  }
  impl_->held = HeldFolder{impl_->open_folder(path.path, FileAction::kOpenInput),
                           folder_of(normalised.name), path.path, std::nullopt, std::move(names)};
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
  impl_->errors.note_operation(where);
  impl_->held.reset();
  const std::string host_path = from_working_directory(impl_->host, given_path);
  // Its name is empty, which no name of a drive's folder normalises to: only the names in it
  // that begin with `folder` reach it.
  auto names = std::make_unique<HostNames>(impl_->host, impl_->drives);
  names->keep_listings();
  impl_->held = HeldFolder{impl_->open_folder(host_path, FileAction::kOpenInput), Text(), host_path,
                           folder, std::move(names)};
}

std::optional<std::string> RecordFiles::held_folder_path() const {
  if (!impl_->held) return std::nullopt;
  return impl_->held->path;
}

std::optional<std::pair<int, std::string>> RecordFiles::held_entry(std::int16_t number) const {
  const OpenFile* file = impl_->find(number);
  if (file == nullptr || !file->folder) return std::nullopt;
  return std::pair{file->folder->fd(), file->entry};
}

void RecordFiles::release_folder() {
  impl_->held.reset();
}

bool RecordFiles::lock_file(std::int16_t number, HostLock lock, const Site& where) {
  impl_->errors.note_operation(where);
  OpenFile* file = impl_->find(number);
  if (file == nullptr) raise_error(error::kBadFileNameOrNumber);
  // A file open only for reading can only be locked for reading.
  if (file->access == HostAccess::kRead) lock = HostLock::kShared;
  int result = 0;
  do {
    result = impl_->host.lock(file->fd, lock);
  } while (result == -EINTR);
  if (result == -EAGAIN) raise_error(error::kPermissionDenied);
  if (result == 0) return true;
  // A file system that has no locks is used without them; any other refusal (the file gone
  // from under its descriptor) ends the run as a refused transfer does.
  if (result == -ENOLCK || result == -EINVAL || result == -ENOTSUP || result == -EOPNOTSUPP ||
      result == -ENOSYS) {
    return false;
  }
  raise_error(impl_->refused(*file, -result, FileAction::kRead));
}

FileIdentity RecordFiles::file_identity(std::int16_t number, const Site& where) {
  impl_->errors.note_operation(where);
  OpenFile* file = impl_->find(number);
  if (file == nullptr) raise_error(error::kBadFileNameOrNumber);
  HostStatus status = impl_->host.status(file->fd);
  if (status.result != 0) raise_error(error::kPathFileAccessError);
  return {status.id, status.links, file->created};
}

FileChange RecordFiles::change_since_open(std::int16_t number, const Site& where) {
  impl_->errors.note_operation(where);
  OpenFile* file = impl_->find(number);
  if (file == nullptr) raise_error(error::kBadFileNameOrNumber);
  if (!file->folder) return FileChange::kNone;
  HostStatus named = impl_->host.status_in(file->folder->fd(), file->entry);
  if (named.result == -ENOENT) return FileChange::kGone;
  if (named.result != 0) raise_error(error::kPathFileAccessError);
  if (named.id != file->id) return FileChange::kReplaced;
  HostStatus open = impl_->host.status(file->fd);
  if (open.result != 0) raise_error(error::kPathFileAccessError);
  if (open.size != file->written_end) return FileChange::kResized;
  return FileChange::kNone;
}

std::int32_t RecordFiles::file_length(std::int16_t number, const Site& where) {
  impl_->errors.note_operation(where);
  OpenFile* file = impl_->find(number);
  if (file == nullptr) raise_error(error::kBadFileNameOrNumber);
  HostStatus status = impl_->host.status(file->fd);
  // A size that a signed 32-bit length cannot hold is refused like a file end out of reach.
  if (status.result != 0 || status.size > std::numeric_limits<std::int32_t>::max()) {
    raise_error(error::kBadRecordNumber);
  }
  return static_cast<std::int32_t>(status.size);
}

void RecordFiles::close_files(std::initializer_list<std::int16_t> numbers, const Site& where) {
  impl_->errors.note_operation(where);
  std::vector<std::int16_t> chosen(numbers);
  if (chosen.empty()) {
    for (std::int16_t n = 1; n <= kHighestFileNumber; ++n) chosen.push_back(n);
  }
  // Every listed file is closed even when an earlier close fails; the first failure is raised.
  std::uint16_t failure = 0;
  for (std::int16_t number : chosen) {
    OpenFile* file = impl_->find(number);
    if (file == nullptr) continue;
    int result = impl_->host.close(file->fd);
    if (result < 0 && failure == 0) failure = impl_->refused(*file, -result, FileAction::kClose);
    impl_->release(number);
  }
  // Closing every file ends the work in the held folder too.
  if (numbers.size() == 0) impl_->held.reset();
  if (failure != 0) raise_error(failure);
}

bool RecordFiles::any_open() const {
  for (const auto& entry : impl_->files) {
    if (entry) return true;
  }
  return false;
}

}  // namespace vornel
