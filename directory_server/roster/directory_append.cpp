/*
 * Adds an entry by loading the whole directory file, putting the new name and number in the first
 * free slot and saving the lists. The path is read from the setting once and serves the load, the
 * save and the messages alike. A step that fails ends the call with its own HRESULT and a sentence
 * in why.
 */
#include "directory_append.h"

#include <memory>

#include "bstr.h"
#include "directory_file.h"
#include "directory_messages.h"

namespace roster {
namespace {

constexpr wchar_t kWhatCannotBeStored[] =
    L"a double quote, a line break or a character that the directory file cannot store";

std::wstring Quoted(std::wstring_view text) { return L"\"" + std::wstring(text) + L"\""; }

std::wstring Full(std::wstring_view name, const std::wstring& path) {
  return L"The directory file " + Quoted(path) + L" holds " + std::to_wstring(DirectoryLists::kSlots) +
         L" entries or more, the most the telephone book can hold, so " + Quoted(name) + L" was not added.";
}

std::wstring Unstorable(std::wstring_view name, std::wstring_view number, const std::wstring& path) {
  return L"The entry " + Quoted(name) + L", " + Quoted(number) + L" cannot be added to the directory file " +
         Quoted(path) + L": its name or number holds " + kWhatCannotBeStored + L". The file was left as it was.";
}

}  // namespace

HRESULT AppendDirectoryEntry(std::wstring_view name, std::wstring_view number, std::wstring& why) {
  std::wstring path;
  const HRESULT found = Directory_Path(path);
  if (FAILED(found)) {
    why = Describe_Setting_Failure(found);
    return found;
  }
  const auto lists = std::make_unique<DirectoryLists>();
  const HRESULT loaded = Load_Directory(*lists, path);
  if (FAILED(loaded)) {
    why = Describe_Directory_Failure(loaded, path);
    return loaded;
  }
  // Slots run from 0 to kSlots - 1, so an Entry_Count of kSlots leaves no slot for the writes
  // below.
  if (lists->file_holds_more || lists->Entry_Count >= DirectoryLists::kSlots) {
    why = Full(name, path);
    return E_DIRECTORY_BEYOND_CAPACITY;
  }
  const int slot = lists->Entry_Count;
  lists->Entry_Name[slot] = Bstr(name);
  lists->Entry_Num[slot] = Bstr(number);
  const HRESULT saved = Save_Directory(*lists, slot, path);
  if (saved == E_DIRECTORY_TEXT_NOT_STORABLE) {
    // The text that cannot be stored may belong to an entry loaded from the file. With five
    // entries loaded the new one is slot 5: a result of 0 to 4 blames that older entry, anything
    // else the new one.
    const int unstorable = Unstorable_Slot(*lists, slot);
    why = unstorable >= 0 && unstorable < slot
              ? Describe_Unstorable_Entry(unstorable, lists->Entry_Name[unstorable].view(), path)
              : Unstorable(name, number, path);
  } else if (FAILED(saved)) {
    why = Describe_Directory_Failure(saved, path);
  }
  return saved;
}

}  // namespace roster
