/*
 * Reads the directory file from disk into the fixed slots of DirectoryLists. A load takes the
 * hold, reads the whole file into memory through one handle, picks the code page from the mark,
 * and converts one entry after another into the next free slot. Entry_Count is both the count and
 * the index of that slot, so it goes up only once an entry is complete. Load_Directory fills the
 * caller's lists directly, so a failure leaves them empty or partly filled; ReloadDirectory fills
 * fresh lists and moves them over only on success.
 */
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "directory_file.h"
#include "directory_format.h"
#include "directory_hold.h"
#include "directory_read.h"
#include "directory_text.h"
#include "disk_file.h"
#include "last_error.h"
#include "unique_handle.h"

namespace {

HRESULT ReadOpenFile(HANDLE file, std::string& bytes) {
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file, &size)) return LastError();
  // The cap keeps the size within the DWORD that ReadFile takes and the int that the text
  // conversions take: 2147483647 bytes pass, one more is refused.
  if (size.QuadPart > MAXLONG) return HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE);
  bytes.resize(static_cast<size_t>(size.QuadPart));
  size_t filled = 0;
  // A read may give fewer bytes than asked for, so each turn asks for the rest: of 10 bytes, a
  // read of 6 is followed by one for 4. A read of 0 bytes is the end of the file and must leave
  // the loop, which would otherwise not end.
  while (filled < bytes.size()) {
    DWORD read = 0;
    if (!ReadFile(file, bytes.data() + filled, static_cast<DWORD>(bytes.size() - filled), &read, nullptr)) {
      return LastError();
    }
    if (read == 0) break;
    filled += read;
  }
  bytes.resize(filled);
  return S_OK;
}

// The high half is widened before the shift, or its bits would be lost: high 1 and low 2 give
// 4294967298.
ULONGLONG Joined(DWORD high, DWORD low) { return (ULONGLONG{high} << 32) | low; }

HRESULT StampOf(HANDLE file, DirectoryFileStamp& stamp) {
  BY_HANDLE_FILE_INFORMATION information;
  if (!GetFileInformationByHandle(file, &information)) return LastError();
  stamp.volume = information.dwVolumeSerialNumber;
  stamp.file_index = Joined(information.nFileIndexHigh, information.nFileIndexLow);
  stamp.size = Joined(information.nFileSizeHigh, information.nFileSizeLow);
  stamp.last_write = Joined(information.ftLastWriteTime.dwHighDateTime, information.ftLastWriteTime.dwLowDateTime);
  return S_OK;
}

// Needs a free slot, which FillLists checks first. When the number fails to convert, the slot
// already has its new name, but it lies beyond Entry_Count.
HRESULT StoreEntry(const std::string& name, const std::string& number, UINT code_page, DirectoryLists& lists) {
  const int slot = lists.Entry_Count;
  HRESULT result = FromFileText(name, code_page, lists.Entry_Name[slot]);
  if (SUCCEEDED(result)) result = FromFileText(number, code_page, lists.Entry_Num[slot]);
  if (SUCCEEDED(result)) ++lists.Entry_Count;
  return result;
}

HRESULT FillLists(std::string_view file, UINT code_page, DirectoryLists& lists) {
  directory_format::EntryReader reader(file);
  std::string name;
  std::string number;
  for (;;) {
    switch (reader.Next(name, number)) {
      case directory_format::ReadResult::kEnd:
        return S_OK;
      case directory_format::ReadResult::kEndsMidEntry:
        return HRESULT_FROM_WIN32(ERROR_HANDLE_EOF);
      case directory_format::ReadResult::kEntry:
        break;
    }
    // Checked after the next entry is read, not before: a file of exactly kSlots entries gets to
    // kEnd with the flag still false.
    if (lists.Entry_Count == DirectoryLists::kSlots) {
      lists.file_holds_more = true;
      return S_OK;
    }
    const HRESULT stored = StoreEntry(name, number, code_page, lists);
    if (FAILED(stored)) return stored;
  }
}

HRESULT LoadInto(DirectoryLists& lists, const std::wstring& path, DirectoryFileStamp* stamp) {
  // Emptied before the first step that can fail, so that a refused hold or an unreadable file
  // leaves no old entries counted.
  lists.Entry_Count = 0;
  lists.file_holds_more = false;
  DirectoryHold hold;
  if (const HRESULT held = hold.Take(path); FAILED(held)) return held;
  std::string file;
  if (const HRESULT read = ReadDirectoryFile(path, file, stamp); FAILED(read)) return read;
  UINT code_page = CP_ACP;
  return ReadEntries(file, lists, code_page);
}

// The caller's lists and stamp change only after the last step that can fail, so a failed reload
// leaves both as they were.
HRESULT Reload(DirectoryLists& lists, const std::wstring& path, DirectoryFileStamp& stamp) {
  auto fresh = std::make_unique<DirectoryLists>();
  DirectoryFileStamp fresh_stamp;
  if (const HRESULT loaded = LoadInto(*fresh, path, &fresh_stamp); FAILED(loaded)) return loaded;
  TakeEntries(*fresh, lists);
  stamp = fresh_stamp;
  return S_OK;
}

HRESULT Load(DirectoryLists& lists, const std::wstring& path, DirectoryFileStamp* stamp) {
  try {
    return LoadInto(lists, path, stamp);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

}  // namespace

HRESULT ReadDirectoryFile(const std::wstring& path, std::string& bytes, DirectoryFileStamp* stamp) {
  std::wstring name;
  if (const HRESULT named = NameOnDisk(path, name); FAILED(named)) return named;
  UniqueHandle file(CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) return LastError();
  // NameOnDisk judges the name alone; the open handle tells what the name led to.
  if (const HRESULT on_disk = RefuseUnlessOnDisk(file.get()); FAILED(on_disk)) return on_disk;
  if (const HRESULT read = ReadOpenFile(file.get(), bytes); FAILED(read)) return read;
  // Taken from the handle that was read, while it is still open, so the stamp and the bytes belong
  // to the same file.
  return stamp ? StampOf(file.get(), *stamp) : S_OK;
}

HRESULT ReadEntries(std::string_view file, DirectoryLists& lists, UINT& code_page) {
  lists.Entry_Count = 0;
  lists.file_holds_more = false;
  code_page = directory_format::TakeUtf8Mark(file) ? CP_UTF8 : CP_ACP;
  return FillLists(file, code_page, lists);
}

// `from` keeps its count although its slots have been moved from, so it is to be dropped
// afterwards, as Reload does.
void TakeEntries(DirectoryLists& from, DirectoryLists& to) {
  for (int slot = 0; slot < from.Entry_Count; ++slot) {
    to.Entry_Name[slot] = std::move(from.Entry_Name[slot]);
    to.Entry_Num[slot] = std::move(from.Entry_Num[slot]);
  }
  to.Entry_Count = from.Entry_Count;
  to.file_holds_more = from.file_holds_more;
}

HRESULT StampDirectoryFile(const std::wstring& path, DirectoryFileStamp& stamp) {
  std::wstring name;
  if (const HRESULT named = NameOnDisk(path, name); FAILED(named)) return named;
  // Access 0 asks for attributes only, not data, and sharing everything leaves other programs free
  // to write, rename or delete the file.
  const UniqueHandle file(CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file) return LastError();
  return StampOf(file.get(), stamp);
}

HRESULT Load_Directory(DirectoryLists& lists) {
  std::wstring path;
  const HRESULT found = Directory_Path(path);
  if (FAILED(found)) {
    // Load is not reached without a path, so the lists are emptied here.
    lists.Entry_Count = 0;
    lists.file_holds_more = false;
    return found;
  }
  return Load_Directory(lists, path);
}

HRESULT Load_Directory(DirectoryLists& lists, const std::wstring& path) { return Load(lists, path, nullptr); }

HRESULT Load_Directory(DirectoryLists& lists, const std::wstring& path, DirectoryFileStamp& stamp) {
  return Load(lists, path, &stamp);
}

HRESULT ReloadDirectory(DirectoryLists& lists, const std::wstring& path, DirectoryFileStamp& stamp) {
  try {
    return Reload(lists, path, stamp);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}
