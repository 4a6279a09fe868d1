/*
 * Loads the directory file into the lists and saves the lists back, converting between the ANSI
 * code page and wide text. A load reads the whole file into memory, then parses and stores one
 * entry at a time. A save first builds all the bytes in memory, so an entry that cannot be stored
 * fails before the disk is touched; the bytes then go to a new file that takes the old one's
 * place, or over the old file if its folder takes no new ones. Failures travel as HRESULTs, which
 * the describing functions turn into text.
 */
#include "directory_file.h"

#include <new>
#include <string>
#include <string_view>

#include "directory_format.h"
#include "directory_save.h"
#include "unique_handle.h"

namespace {

constexpr wchar_t kSettingKey[] = L"Software\\RosterLib\\Database";
constexpr wchar_t kSettingValue[] = L"File";
constexpr wchar_t kDefaultPath[] = L"\\phone.dat";

// Has to be called straight after the failing call, before another one changes the thread's error
// code.
HRESULT LastError() { return HRESULT_FROM_WIN32(GetLastError()); }

// --- Text in the ANSI code page ---

HRESULT ToAnsi(std::wstring_view text, std::string& bytes) {
  bytes.clear();
  // The conversion functions treat a length of zero as an error, so empty text is settled here.
  if (text.empty()) return S_OK;
  const UINT code_page = GetACP();
  // UTF-8 represents everything and accepts neither the best-fit flag nor the default-character report.
  const bool utf8 = code_page == CP_UTF8;
  // Without best-fit mapping a character the code page lacks is reported through `used_default`
  // instead of quietly becoming a similar one. Under UTF-8 the flag makes invalid text, such as
  // half a surrogate pair, fail the call.
  const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  BOOL used_default = FALSE;
  BOOL* report_default = utf8 ? nullptr : &used_default;
  const int length = static_cast<int>(text.size());
  // The first call only measures and finds text that cannot be stored; the second one converts
  // into a buffer of that size.
  const int size = WideCharToMultiByte(code_page, flags, text.data(), length, nullptr, 0, nullptr, report_default);
  if (size == 0) {
    return GetLastError() == ERROR_NO_UNICODE_TRANSLATION ? E_DIRECTORY_TEXT_NOT_STORABLE : LastError();
  }
  if (used_default) return E_DIRECTORY_TEXT_NOT_STORABLE;
  bytes.resize(size);
  WideCharToMultiByte(code_page, flags, text.data(), length, bytes.data(), size, nullptr, nullptr);
  return S_OK;
}

HRESULT FromAnsi(std::string_view bytes, Bstr& text) {
  if (bytes.empty()) {
    text.Reset();
    return S_OK;
  }
  const int length = static_cast<int>(bytes.size());
  const int size = MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, nullptr, 0);
  if (size == 0) return LastError();
  // The size is in characters; SysAllocStringLen adds the terminator itself. `text` is not touched
  // until the conversion has its buffer.
  BSTR converted = SysAllocStringLen(nullptr, size);
  if (!converted) return E_OUTOFMEMORY;
  MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, converted, size);
  text.Reset(converted);
  return S_OK;
}

// --- Loading ---

HRESULT ReadWholeFile(const std::wstring& path, std::string& bytes) {
  // Other readers may have the file open at the same time, but it cannot be opened for writing
  // during the read.
  UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) return LastError();
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file.get(), &size)) return LastError();
  // Keeps the size within the DWORD that ReadFile takes and the int lengths used in the
  // conversion.
  if (size.QuadPart > MAXLONG) return HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE);
  bytes.resize(static_cast<size_t>(size.QuadPart));
  size_t filled = 0;
  while (filled < bytes.size()) {
    DWORD read = 0;
    if (!ReadFile(file.get(), bytes.data() + filled, static_cast<DWORD>(bytes.size() - filled), &read, nullptr)) {
      return LastError();
    }
    // The file may have become shorter since its size was taken; the resize below then drops the
    // unread rest.
    if (read == 0) break;
    filled += read;
  }
  bytes.resize(filled);
  return S_OK;
}

// The count goes up only once both texts are stored, so a failure leaves the half-filled slot
// outside the list. The caller makes sure that a slot is free.
HRESULT StoreEntry(const std::string& name, const std::string& number, DirectoryLists& lists) {
  const int slot = lists.Entry_Count;
  HRESULT result = FromAnsi(name, lists.Entry_Name[slot]);
  if (SUCCEEDED(result)) result = FromAnsi(number, lists.Entry_Num[slot]);
  if (SUCCEEDED(result)) ++lists.Entry_Count;
  return result;
}

// Reads at most one entry beyond the slots, to learn that the file holds more.
HRESULT FillLists(std::string_view file, DirectoryLists& lists) {
  directory_format::EntryReader reader(file);
  std::string name;
  std::string number;
  for (;;) {
    switch (reader.Next(name, number)) {
      case directory_format::ReadResult::kEnd:
        return S_OK;
      case directory_format::ReadResult::kEndsMidEntry:
        // The entries before the break stay counted in `lists`; only the result tells the caller
        // that the load failed.
        return HRESULT_FROM_WIN32(ERROR_HANDLE_EOF);
      case directory_format::ReadResult::kEntry:
        break;
    }
    // Tested after an entry has been read, so a file that fills the slots exactly ends at kEnd and
    // is not marked as holding more.
    if (lists.Entry_Count == DirectoryLists::kSlots) {
      lists.file_holds_more = true;
      return S_OK;
    }
    const HRESULT stored = StoreEntry(name, number, lists);
    if (FAILED(stored)) return stored;
  }
}

HRESULT LoadInto(DirectoryLists& lists) {
  // Cleared before the read, so a second load replaces the list instead of adding to it, and an
  // unreadable file leaves it empty.
  lists.Entry_Count = 0;
  lists.file_holds_more = false;
  std::string file;
  const HRESULT read = ReadWholeFile(Directory_Path(), file);
  if (FAILED(read)) return read;
  return FillLists(file, lists);
}

// --- Saving ---

HRESULT AppendEntry(std::string& file, const Bstr& name, const Bstr& number) {
  std::string name_bytes;
  std::string number_bytes;
  HRESULT result = ToAnsi(name.view(), name_bytes);
  if (SUCCEEDED(result)) result = ToAnsi(number.view(), number_bytes);
  if (FAILED(result)) return result;
  // Checks the converted bytes, since those are what the file will hold. Nothing is appended until
  // both fields have passed.
  if (!directory_format::IsStorableField(name_bytes) || !directory_format::IsStorableField(number_bytes)) {
    return E_DIRECTORY_TEXT_NOT_STORABLE;
  }
  directory_format::AppendEntryLine(file, name_bytes, number_bytes);
  return S_OK;
}

// `last` is inclusive and independent of Entry_Count: the dialog adds to a list of 40 by filling
// slot 40 and passing 40, which writes 41 entries before the count goes up. With -1 the contents
// are empty.
HRESULT FileContents(const DirectoryLists& lists, int last, std::string& file) {
  for (int slot = 0; slot <= last; ++slot) {
    const HRESULT appended = AppendEntry(file, lists.Entry_Name[slot], lists.Entry_Num[slot]);
    if (FAILED(appended)) return appended;
  }
  return S_OK;
}

// A file that is deleted when it goes out of scope, unless it is kept.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::wstring path) : path_(std::move(path)) {}
  ~TemporaryFile() {
    if (!path_.empty()) DeleteFileW(path_.c_str());
  }
  // A copy would delete the same file a second time, or while the other object still needs it.
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const wchar_t* path() const { return path_.c_str(); }
  // An empty path is what tells the destructor to leave the file alone.
  void Keep() { path_.clear(); }

 private:
  std::wstring path_;
};

// Makes a new, empty file whose name extends `path`, so that it stands in the same folder.
HRESULT CreateBeside(const std::wstring& path, std::wstring& made, UniqueHandle& file) {
  static unsigned attempt = 0;
  for (int tries = 0; tries < 100; ++tries) {
    // For phone.dat in process 1234 the first name is phone.dat.1234-1.new. The counter lives on
    // between calls, so each try in the process gets a new number.
    made = path + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++attempt) + L".new";
    file = UniqueHandle(
        CreateFileW(made.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file) return S_OK;
    // Only a name already taken is worth another try; CREATE_NEW reports it instead of opening the
    // existing file.
    if (GetLastError() != ERROR_FILE_EXISTS) return LastError();
  }
  return HRESULT_FROM_WIN32(ERROR_FILE_EXISTS);
}

HRESULT WriteAndFlush(HANDLE file, std::string_view bytes, const FileWriter& writer) {
  const HRESULT written = writer.Write(file, bytes);
  if (FAILED(written)) return written;
  // The end is set at the current position because WriteOver starts with the old contents: 480 new
  // bytes over 500 old ones would otherwise leave 20 behind. The flush gets the data to disk
  // before the caller relies on the file.
  if (!SetEndOfFile(file) || !FlushFileBuffers(file)) return LastError();
  return S_OK;
}

HRESULT PutInPlaceOf(const std::wstring& path, const TemporaryFile& replacement, bool old_exists) {
  // ReplaceFileW needs a file to replace. The move is not allowed to overwrite, so it fails if a
  // file has appeared at `path` in the meantime.
  if (!old_exists) {
    return MoveFileExW(replacement.path(), path.c_str(), MOVEFILE_WRITE_THROUGH) ? S_OK : LastError();
  }
  // ReplaceFileW carries the old file's attributes and permissions over to the new one.
  return ReplaceFileW(path.c_str(), replacement.path(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                      nullptr)
             ? S_OK
             : LastError();
}

HRESULT CommitReplacement(const std::wstring& path, TemporaryFile& replacement, bool old_exists) {
  const HRESULT replaced = PutInPlaceOf(path, replacement, old_exists);
  // After these two the old file is gone or renamed and the new one is the only copy of the list.
  if (replaced == HRESULT_FROM_WIN32(ERROR_UNABLE_TO_MOVE_REPLACEMENT) ||
      replaced == HRESULT_FROM_WIN32(ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) || SUCCEEDED(replaced)) {
    // After a success the temporary name no longer stands for the new file, so there is nothing
    // left to delete under it.
    replacement.Keep();
  }
  return replaced;
}

HRESULT CopyToTemporaryFolder(const std::wstring& path, std::wstring& copy) {
  wchar_t folder[MAX_PATH + 1];
  wchar_t name[MAX_PATH];
  // Given 0 as its number, GetTempFileNameW creates an empty file to reserve the name. The copy
  // below therefore has to be allowed to overwrite, and a failed copy has to delete it.
  if (GetTempPathW(MAX_PATH + 1, folder) == 0 || GetTempFileNameW(folder, L"dir", 0, name) == 0) {
    return LastError();
  }
  copy = name;
  if (CopyFileW(path.c_str(), name, FALSE)) return S_OK;
  // Saved first, as DeleteFileW may change the error code.
  const HRESULT failure = LastError();
  DeleteFileW(name);
  return failure;
}

HRESULT WriteOver(const std::wstring& path, std::string_view bytes, const FileWriter& writer) {
  // Opening the existing file without truncating it keeps its attributes and permissions.
  UniqueHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file) return LastError();
  return WriteAndFlush(file.get(), bytes, writer);
}

// For a folder that takes no new files while the file in it may be rewritten. The copy in the
// temporary folder restores the old file after a failed write, and is kept if even that fails.
HRESULT RewriteInPlace(const std::wstring& path, std::string_view bytes, const FileWriter& writer) {
  std::wstring copy_path;
  // The copy has to be complete before the old file is touched; without it nothing is written.
  const HRESULT copied = CopyToTemporaryFolder(path, copy_path);
  if (FAILED(copied)) return copied;
  TemporaryFile copy(copy_path);
  const HRESULT written = WriteOver(path, bytes, writer);
  // WriteOver has closed its handle by now, so the old contents can be copied back. The caller
  // still gets the error of the write, even when the restore succeeds.
  if (FAILED(written) && !CopyFileW(copy.path(), path.c_str(), FALSE)) copy.Keep();
  return written;
}

HRESULT ReplaceFileContents(const std::wstring& path, std::string_view bytes, const FileWriter& writer) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  const bool old_exists = attributes != INVALID_FILE_ATTRIBUTES;
  // Refused here, not left to the platform: not every ReplaceFileW refuses a folder, and a rewrite in place
  // by a user whom file permissions do not stop would write over a read-only file.
  if (old_exists && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))) {
    return HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);
  }
  std::wstring new_path;
  UniqueHandle new_file;
  const HRESULT created = CreateBeside(path, new_path, new_file);
  // Being denied a new file beside an existing one points to the folder, so the file itself may
  // still be writable. With no old file there is nothing to rewrite, and the error is returned.
  if (created == HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED) && old_exists) return RewriteInPlace(path, bytes, writer);
  if (FAILED(created)) return created;
  TemporaryFile replacement(new_path);
  const HRESULT written = WriteAndFlush(new_file.get(), bytes, writer);
  // The file was opened without sharing, so an open handle would block both the replacement and,
  // after a failed write, the deletion by `replacement`.
  new_file.Close();
  if (FAILED(written)) return written;
  return CommitReplacement(path, replacement, old_exists);
}

HRESULT SaveFrom(const DirectoryLists& lists, int last, const FileWriter& writer) {
  // -1 is valid and saves an empty directory; the upper bound keeps FileContents within the slots.
  if (last < -1 || last >= DirectoryLists::kSlots) return E_INVALIDARG;
  std::string file;
  const HRESULT made = FileContents(lists, last, file);
  if (FAILED(made)) return made;
  return ReplaceFileContents(Directory_Path(), file, writer);
}

// --- Describing failures ---

std::wstring SystemText(HRESULT failure) {
  wchar_t* text = nullptr;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address
  // through the cast pointer, so it is freed with LocalFree. If there is no message, the length is
  // 0 and the result is empty.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      static_cast<DWORD>(failure), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring result(text ? text : L"", length);
  LocalFree(text);
  // System messages end in a line break, which would split the sentence they are added to.
  while (!result.empty() && (result.back() == L'\n' || result.back() == L'\r' || result.back() == L' ')) {
    result.pop_back();
  }
  return result;
}

std::wstring DescribeFileSystemFailure(HRESULT failure, const std::wstring& path) {
  const std::wstring file = L"The directory file \"" + path + L"\"";
  // Takes the Win32 code back out of the HRESULT, for instance 5 (access denied) from 0x80070005.
  // This only makes sense for the Win32 facility, which the caller checks.
  switch (HRESULT_CODE(failure)) {
    case ERROR_FILE_NOT_FOUND:
      return file + L" does not exist.";
    case ERROR_PATH_NOT_FOUND:
      return L"The folder of the directory file \"" + path + L"\" does not exist.";
    case ERROR_INVALID_NAME:
      return L"\"" + path + L"\" is not a valid name for the directory file.";
    case ERROR_ACCESS_DENIED:
      return L"Access to the directory file \"" + path + L"\" is denied. It may be read-only or a folder.";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return file + L" is in use by another program.";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return L"The disk is full; the directory file \"" + path + L"\" was left as it was.";
    case ERROR_HANDLE_EOF:
      return file + L" ends in the middle of an entry.";
  }
  std::wstring text = file + L" could not be read or written.";
  const std::wstring reason = SystemText(failure);
  return reason.empty() ? text : text + L" " + reason;
}

}  // namespace

HRESULT FileWriter::Write(HANDLE file, std::string_view bytes) const {
  // WriteFile may take fewer bytes than offered, so the view shrinks by what was written until
  // nothing is left.
  while (!bytes.empty()) {
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) return LastError();
    bytes.remove_prefix(written);
  }
  return S_OK;
}

std::wstring Directory_Path() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    // RegGetValueW counts in bytes and overwrites the size, so it is set again on every pass.
    DWORD size = static_cast<DWORD>(path.size() * sizeof(wchar_t));
    const LSTATUS status =
        RegGetValueW(HKEY_CURRENT_USER, kSettingKey, kSettingValue, RRF_RT_REG_SZ, nullptr, path.data(), &size);
    // The size now holds the bytes needed. The loop asks again instead of assuming success,
    // because the value may grow between two calls.
    if (status == ERROR_MORE_DATA) {
      path.resize(size / sizeof(wchar_t));
      continue;
    }
    if (status != ERROR_SUCCESS) return kDefaultPath;
    // The size includes the terminator: a path of 8 characters comes back as 18 bytes, or 9
    // characters, and the loop below removes the extra null.
    path.resize(size / sizeof(wchar_t));
    while (!path.empty() && path.back() == L'\0') path.pop_back();
    return path;
  }
}

HRESULT Load_Directory(DirectoryLists& lists) {
  // The strings used while loading throw when memory runs out; callers of this function expect an
  // HRESULT instead.
  try {
    return LoadInto(lists);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

HRESULT Save_Directory(const DirectoryLists& lists, int last) { return Save_Directory(lists, last, FileWriter()); }

HRESULT Save_Directory(const DirectoryLists& lists, int last, const FileWriter& writer) {
  try {
    return SaveFrom(lists, last, writer);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

std::wstring Describe_Directory_Failure(HRESULT failure) {
  if (failure == E_DIRECTORY_TEXT_NOT_STORABLE) {
    return L"The entry cannot be saved: a name or number holds a double quote, a line break or a character "
           L"that the directory file cannot store.";
  }
  // Has to come before the facility test: E_OUTOFMEMORY is 0x8007000E, which also carries the
  // Win32 facility.
  if (failure == E_OUTOFMEMORY) return L"There is not enough memory to read or write the directory file.";
  if (HRESULT_FACILITY(failure) == FACILITY_WIN32) return DescribeFileSystemFailure(failure, Directory_Path());
  const std::wstring reason = SystemText(failure);
  return L"The directory file could not be read or written." + (reason.empty() ? L"" : L" " + reason);
}
