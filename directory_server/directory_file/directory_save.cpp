/*
 * Writes slots 0 through `last` as the whole directory file. The text is built in memory first,
 * and only then is the hold taken and the file replaced, so an entry that cannot be stored leaves
 * the file untouched. The overloads fill in the path and the writer and end in SaveFrom.
 */
#include "directory_save.h"

#include <new>
#include <string>

#include "directory_hold.h"
#include "directory_text.h"

namespace {

// The whole-file save writes the ANSI code page.
HRESULT AppendEntry(std::string& file, const Bstr& name, const Bstr& number) {
  return AppendEntryText(file, name.view(), number.view(), CP_ACP);
}

HRESULT FileContents(const DirectoryLists& lists, int last, std::string& file) {
  for (int slot = 0; slot <= last; ++slot) {
    const HRESULT appended = AppendEntry(file, lists.Entry_Name[slot], lists.Entry_Num[slot]);
    if (FAILED(appended)) return appended;
  }
  return S_OK;
}

HRESULT SaveFrom(const DirectoryLists& lists, int last, const std::wstring& path, const FileWriter& writer) {
  // `last` is the last slot, not a count: 2 writes three entries, and -1 writes none and makes the
  // file empty. Entry_Count is not consulted.
  if (last < -1 || last >= DirectoryLists::kSlots) return E_INVALIDARG;
  std::string file;
  const HRESULT made = FileContents(lists, last, file);
  if (FAILED(made)) return made;
  DirectoryHold hold;
  if (const HRESULT held = hold.Take(path); FAILED(held)) return held;
  return ReplaceFileContents(path, file, writer);
}

}  // namespace

HRESULT Save_Directory(const DirectoryLists& lists, int last) { return Save_Directory(lists, last, FileWriter()); }

HRESULT Save_Directory(const DirectoryLists& lists, int last, const FileWriter& writer) {
  std::wstring path;
  const HRESULT found = Directory_Path(path);
  return FAILED(found) ? found : Save_Directory(lists, last, path, writer);
}

HRESULT Save_Directory(const DirectoryLists& lists, int last, const std::wstring& path, const FileWriter& writer) {
  try {
    return SaveFrom(lists, last, path, writer);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}
