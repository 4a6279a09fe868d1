#include "directory_addition.h"

#include <memory>
#include <string_view>

#include "directory_file.h"
#include "directory_messages.h"

namespace roster {
namespace {

constexpr wchar_t kWhatCannotBeStored[] =
    L"a double quote, a line break or a character that the directory file cannot store";

std::wstring_view View(BSTR text) { return {text ? text : L"", SysStringLen(text)}; }

std::wstring Quoted(std::wstring_view text) { return L"\"" + std::wstring(text) + L"\""; }

std::wstring Refusal(HRESULT failure, BSTR name, BSTR number, const std::wstring& file) {
  const std::wstring slots = std::to_wstring(DirectoryLists::kSlots);
  switch (failure) {
    case E_DIRECTORY_FULL:
      return L"The directory file " + Quoted(file) + L" holds " + slots +
             L" entries, the most the telephone book can hold, so " + Quoted(View(name)) + L" was not added.";
    case E_DIRECTORY_OVER_CAPACITY:
      return L"The directory file " + Quoted(file) + L" holds more than " + slots +
             L" entries, more than the telephone book can hold, so " + Quoted(View(name)) + L" was not added.";
    case E_DIRECTORY_TEXT_NOT_STORABLE:
      return L"The entry " + Quoted(View(name)) + L", " + Quoted(View(number)) + L" cannot be added to the directory file " +
             Quoted(file) + L": its name or number holds " + kWhatCannotBeStored + L". The file was left as it was.";
  }
  return Describe_Directory_Failure(failure, file);
}

}  // namespace

HRESULT AddToDirectory(BSTR name, BSTR number, std::wstring& why) {
  std::wstring path;
  const HRESULT found = Directory_Path(path);
  if (FAILED(found)) {
    why = Describe_Setting_Failure(found);
    return found;
  }
  // What the file holds after the addition, which Add has no use for.
  const auto entries = std::make_unique<DirectoryLists>();
  const HRESULT added = AppendDirectoryEntry(path, name, number, *entries);
  if (FAILED(added)) why = Refusal(added, name, number, DirectoryFullPath(path));
  return added;
}

}  // namespace roster
