#include "file_replacement.h"

#include <algorithm>

#include "disk_file.h"
#include "last_error.h"
#include "unique_handle.h"

namespace {

// A file made beside the target keeps at most this much of the target's name in front, so that its name
// fits wherever the target's does: at most 32 + 1 + 10 + 1 + 10 + 4 characters in all.
constexpr size_t kLongestNameKept = 32;
// What the new file takes over from the old one when it is moved over it.
constexpr DWORD kAttributesCarriedOver =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// A file that is deleted when it goes out of scope, unless it is kept.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::wstring path) : path_(std::move(path)) {}
  ~TemporaryFile() {
    if (!path_.empty()) DeleteFileW(path_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const wchar_t* path() const { return path_.c_str(); }
  void Keep() { path_.clear(); }

 private:
  std::wstring path_;
};

// `name` with its last part cut short, never between the two halves of a surrogate pair.
std::wstring ShortenedName(const std::wstring& name) {
  const size_t separator = name.find_last_of(L"\\/:");
  const size_t start = separator == std::wstring::npos ? 0 : separator + 1;
  size_t kept = std::min(name.size() - start, kLongestNameKept);
  if (start + kept < name.size() && IS_HIGH_SURROGATE(name[start + kept - 1])) --kept;
  return name.substr(0, start + kept);
}

// Makes a new, empty file on disk in the folder of `name`, so that it can take the old file's place.
HRESULT CreateBeside(const std::wstring& name, std::wstring& made, UniqueHandle& file) {
  static unsigned attempt = 0;
  const std::wstring stem = ShortenedName(name) + L"." + std::to_wstring(GetCurrentProcessId()) + L"-";
  for (int tries = 0; tries < 100; ++tries) {
    made = stem + std::to_wstring(++attempt) + L".new";
    file = UniqueHandle(
        CreateFileW(made.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file) return RefuseUnlessOnDisk(file.get());
    if (GetLastError() != ERROR_FILE_EXISTS) return LastError();
  }
  return HRESULT_FROM_WIN32(ERROR_FILE_EXISTS);
}

HRESULT WriteAndFlush(HANDLE file, std::string_view bytes, const FileWriter& writer) {
  const HRESULT written = writer.Write(file, bytes);
  if (FAILED(written)) return written;
  if (!SetEndOfFile(file) || !FlushFileBuffers(file)) return LastError();
  return S_OK;
}

// Wine's ReplaceFileW makes a file of its own in the old file's folder through a buffer of MAX_PATH: for
// a folder near that length it refuses the name or runs past the buffer. So a long name has the new
// file moved over the old one instead, in one step as well, with the attributes carried over by hand.
HRESULT MoveOver(const std::wstring& name, const TemporaryFile& replacement, DWORD old_attributes) {
  const DWORD carried = old_attributes & kAttributesCarriedOver;
  if (!SetFileAttributesW(replacement.path(), carried ? carried : FILE_ATTRIBUTE_NORMAL)) return LastError();
  return MoveFileExW(replacement.path(), name.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
             ? S_OK
             : LastError();
}

HRESULT PutInPlaceOf(const std::wstring& name, const TemporaryFile& replacement, DWORD old_attributes,
                     const FileWriter& writer) {
  if (old_attributes == INVALID_FILE_ATTRIBUTES) {
    return MoveFileExW(replacement.path(), name.c_str(), MOVEFILE_WRITE_THROUGH) ? S_OK : LastError();
  }
  if (IsExtendedName(name)) return MoveOver(name, replacement, old_attributes);
  // Wine's ReplaceFileW moves the old file aside under a name of its own (rf*.tmp) that it makes first
  // and leaves behind when another program holds the old file. Held open here, sharing everything, the
  // old file is found in use before anything is made, and no program can take it meanwhile.
  const UniqueHandle old_file(CreateFileW(name.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, 0, nullptr));
  if (!old_file) return LastError();
  return writer.Replace(name, replacement.path());
}

HRESULT CommitReplacement(const std::wstring& name, TemporaryFile& replacement, DWORD old_attributes,
                          const FileWriter& writer) {
  const HRESULT replaced = PutInPlaceOf(name, replacement, old_attributes, writer);
  // After these two the old file is gone or renamed and the new one is the only copy of the list.
  if (replaced == HRESULT_FROM_WIN32(ERROR_UNABLE_TO_MOVE_REPLACEMENT) ||
      replaced == HRESULT_FROM_WIN32(ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) || SUCCEEDED(replaced)) {
    replacement.Keep();
  }
  return replaced;
}

HRESULT CopyToTemporaryFolder(const std::wstring& name, std::wstring& copy) {
  wchar_t folder[MAX_PATH + 1];
  wchar_t copy_name[MAX_PATH];
  if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"dir", 0, copy_name) == 0) {
    return LastError();
  }
  copy = copy_name;
  if (CopyFileW(name.c_str(), copy_name, FALSE)) return S_OK;
  const HRESULT failure = LastError();
  DeleteFileW(copy_name);
  return failure;
}

// For a folder that takes no new files while the file in it may be rewritten. The copy in the temporary
// folder restores the old file when the write fails once it has begun, and is kept if even that fails;
// until the write begins nothing has changed, and the copy goes.
HRESULT RewriteInPlace(const std::wstring& name, std::string_view bytes, const FileWriter& writer) {
  std::wstring copy_path;
  const HRESULT copied = CopyToTemporaryFolder(name, copy_path);
  if (FAILED(copied)) return copied;
  TemporaryFile copy(copy_path);
  UniqueHandle file(CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file) return LastError();
  if (const HRESULT on_disk = RefuseUnlessOnDisk(file.get()); FAILED(on_disk)) return on_disk;
  const HRESULT written = WriteAndFlush(file.get(), bytes, writer);
  file.Close();
  if (FAILED(written) && !CopyFileW(copy.path(), name.c_str(), FALSE)) copy.Keep();
  return written;
}

}  // namespace

HRESULT FileWriter::Write(HANDLE file, std::string_view bytes) const {
  while (!bytes.empty()) {
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) return LastError();
    bytes.remove_prefix(written);
  }
  return S_OK;
}

HRESULT FileWriter::Replace(const std::wstring& replaced, const std::wstring& replacement) const {
  return ReplaceFileW(replaced.c_str(), replacement.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                      nullptr)
             ? S_OK
             : LastError();
}

HRESULT ReplaceFileContents(const std::wstring& path, std::string_view bytes, const FileWriter& writer) {
  std::wstring name;
  if (const HRESULT named = NameOnDisk(path, name); FAILED(named)) return named;
  const DWORD attributes = GetFileAttributesW(name.c_str());
  const bool old_exists = attributes != INVALID_FILE_ATTRIBUTES;
  // Refused here, not left to the platform: not every ReplaceFileW refuses a folder, and a rewrite in place
  // by a user whom file permissions do not stop would write over a read-only file.
  if (old_exists && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))) {
    return HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);
  }
  std::wstring new_path;
  UniqueHandle new_file;
  const HRESULT created = CreateBeside(name, new_path, new_file);
  if (created == HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED) && old_exists) return RewriteInPlace(name, bytes, writer);
  if (FAILED(created)) return created;
  TemporaryFile replacement(new_path);
  const HRESULT written = WriteAndFlush(new_file.get(), bytes, writer);
  new_file.Close();
  if (FAILED(written)) return written;
  return CommitReplacement(name, replacement, attributes, writer);
}
