/*
 * Adds one entry by replacing the directory file whole, under a hold that lasts from the read to
 * the new stamp. The file is read afresh and parsed, checked for room and extended in memory
 * before anything is written. The caller's lists change only after the replacement has succeeded.
 */
#include "directory_append.h"

#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "bstr.h"
#include "directory_format.h"
#include "directory_hold.h"
#include "directory_read.h"
#include "directory_text.h"

namespace {

// A new line goes on a line of its own, even after a last line that has no line end.
bool EndsOpenLine(std::string_view file) {
  // Only the local view loses the mark, so a file of nothing but the mark counts as empty and gets
  // no extra line end.
  directory_format::TakeUtf8Mark(file);
  return !file.empty() && file.back() != '\r' && file.back() != '\n';
}

// Over capacity is tested first, so that such a file is not reported as merely full. With 256
// entries there is room for one more, in slot 256.
HRESULT RefuseWhenFull(const DirectoryLists& entries) {
  if (entries.file_holds_more) return E_DIRECTORY_OVER_CAPACITY;
  return entries.Entry_Count == DirectoryLists::kSlots ? E_DIRECTORY_FULL : S_OK;
}

HRESULT AppendUnderHold(const std::wstring& path, std::wstring_view name, std::wstring_view number,
                        DirectoryLists& lists, DirectoryFileStamp* stamp, const FileWriter& writer) {
  DirectoryHold hold;
  if (const HRESULT held = hold.Take(path); FAILED(held)) return held;
  std::string file;
  if (const HRESULT read = ReadDirectoryFile(path, file, nullptr); FAILED(read)) return read;
  auto entries = std::make_unique<DirectoryLists>();
  UINT code_page = CP_ACP;
  if (const HRESULT parsed = ReadEntries(file, *entries, code_page); FAILED(parsed)) return parsed;
  if (const HRESULT room = RefuseWhenFull(*entries); FAILED(room)) return room;

  // The old bytes are copied and not rebuilt from the entries, so lines edited by hand stay as
  // they are.
  std::string updated = file;
  if (EndsOpenLine(updated)) updated += "\r\n";
  if (const HRESULT line = AppendEntryText(updated, name, number, code_page); FAILED(line)) return line;
  // Made before the file changes, so that nothing can fail once it has.
  Bstr new_name(name);
  Bstr new_number(number);
  if (const HRESULT replaced = ReplaceFileContents(path, updated, writer); FAILED(replaced)) return replaced;

  const int slot = entries->Entry_Count;
  entries->Entry_Name[slot] = std::move(new_name);
  entries->Entry_Num[slot] = std::move(new_number);
  entries->Entry_Count = static_cast<SHORT>(slot + 1);
  // Every failure above returns before this, leaving `lists` untouched.
  TakeEntries(*entries, lists);
  // A stamp that cannot be taken only makes the next showing read the file again.
  if (stamp && FAILED(StampDirectoryFile(path, *stamp))) *stamp = {};
  return S_OK;
}

}  // namespace

HRESULT AppendDirectoryEntry(const std::wstring& path, BSTR name, BSTR number, DirectoryLists& lists,
                             DirectoryFileStamp* stamp) {
  return AppendDirectoryEntry(path, name, number, lists, stamp, FileWriter());
}

HRESULT AppendDirectoryEntry(const std::wstring& path, BSTR name, BSTR number, DirectoryLists& lists,
                             DirectoryFileStamp* stamp, const FileWriter& writer) {
  // Running out of memory becomes an HRESULT here; the hold has been released by then, as the
  // stack unwinds.
  try {
    return AppendUnderHold(path, ViewOf(name), ViewOf(number), lists, stamp, writer);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}
