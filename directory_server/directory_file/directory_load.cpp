#include <new>
#include <string>
#include <string_view>

#include "directory_file.h"
#include "directory_format.h"
#include "directory_text.h"
#include "disk_file.h"
#include "last_error.h"
#include "unique_handle.h"

namespace {

HRESULT ReadWholeFile(const std::wstring& path, std::string& bytes) {
  std::wstring name;
  if (const HRESULT named = NameOnDisk(path, name); FAILED(named)) return named;
  UniqueHandle file(CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) return LastError();
  if (const HRESULT on_disk = RefuseUnlessOnDisk(file.get()); FAILED(on_disk)) return on_disk;
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file.get(), &size)) return LastError();
  if (size.QuadPart > MAXLONG) return HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE);
  bytes.resize(static_cast<size_t>(size.QuadPart));
  size_t filled = 0;
  while (filled < bytes.size()) {
    DWORD read = 0;
    if (!ReadFile(file.get(), bytes.data() + filled, static_cast<DWORD>(bytes.size() - filled), &read, nullptr)) {
      return LastError();
    }
    if (read == 0) break;
    filled += read;
  }
  bytes.resize(filled);
  return S_OK;
}

HRESULT StoreEntry(const std::string& name, const std::string& number, UINT code_page, DirectoryLists& lists) {
  const int slot = lists.Entry_Count;
  HRESULT result = FromFileText(name, code_page, lists.Entry_Name[slot]);
  if (SUCCEEDED(result)) result = FromFileText(number, code_page, lists.Entry_Num[slot]);
  if (SUCCEEDED(result)) ++lists.Entry_Count;
  return result;
}

// Reads at most one entry beyond the slots, to learn that the file holds more.
HRESULT FillLists(std::string_view file, DirectoryLists& lists) {
  const UINT code_page = directory_format::TakeUtf8Mark(file) ? CP_UTF8 : CP_ACP;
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
    if (lists.Entry_Count == DirectoryLists::kSlots) {
      lists.file_holds_more = true;
      return S_OK;
    }
    const HRESULT stored = StoreEntry(name, number, code_page, lists);
    if (FAILED(stored)) return stored;
  }
}

HRESULT LoadInto(DirectoryLists& lists, const std::wstring& path) {
  lists.Entry_Count = 0;
  lists.file_holds_more = false;
  std::string file;
  const HRESULT read = ReadWholeFile(path, file);
  if (FAILED(read)) return read;
  return FillLists(file, lists);
}

}  // namespace

HRESULT Load_Directory(DirectoryLists& lists) {
  std::wstring path;
  const HRESULT found = Directory_Path(path);
  if (FAILED(found)) {
    lists.Entry_Count = 0;
    lists.file_holds_more = false;
    return found;
  }
  return Load_Directory(lists, path);
}

HRESULT Load_Directory(DirectoryLists& lists, const std::wstring& path) {
  try {
    return LoadInto(lists, path);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}
