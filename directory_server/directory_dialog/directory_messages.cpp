#include "directory_messages.h"

#include <string_view>

#include "directory_dialog.h"
#include "directory_file.h"
#include "system_message.h"

namespace {

constexpr wchar_t kWhatCannotBeStored[] =
    L"a double quote, a line break or a character that the directory file cannot store";

std::wstring Quoted(std::wstring_view text) { return L"\"" + std::wstring(text) + L"\""; }

// The file as it was looked for: in full, drive and all, whatever the setting says.
std::wstring QuotedFile(const std::wstring& path) { return Quoted(DirectoryFullPath(path)); }

std::wstring DescribeFileSystemFailure(HRESULT failure, const std::wstring& path) {
  const std::wstring file = L"The directory file " + QuotedFile(path);
  switch (HRESULT_CODE(failure)) {
    case ERROR_FILE_NOT_FOUND:
      return file + L" does not exist.";
    case ERROR_PATH_NOT_FOUND:
      return L"The folder of the directory file " + QuotedFile(path) + L" does not exist.";
    case ERROR_INVALID_NAME:
      return QuotedFile(path) + L" is not a valid name for the directory file.";
    case ERROR_ACCESS_DENIED:
      return L"Access to the directory file " + QuotedFile(path) + L" is denied. It may be read-only or a folder.";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return file + L" is in use by another program.";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return L"The disk is full; the directory file " + QuotedFile(path) + L" was left as it was.";
    case ERROR_HANDLE_EOF:
      return file + L" ends in the middle of an entry.";
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2:
      return file + L" could not be replaced. The new directory was kept beside it, in a file named after it "
                    L"that ends in \".new\".";
  }
  return WithSystemMessage(file + L" could not be read or written.", failure);
}

}  // namespace

std::wstring DescribeDirectoryFailure(HRESULT failure, const std::wstring& path) {
  if (failure == E_DIRECTORY_TEXT_NOT_STORABLE) {
    return L"The new entry cannot be saved in the directory file " + QuotedFile(path) +
           L": its name or number holds " + kWhatCannotBeStored + L". The file was left as it was.";
  }
  if (failure == E_DIRECTORY_NOT_A_FILE) {
    return QuotedFile(path) + L" names a device or a pipe, not a file on disk. The directory must be kept in a file.";
  }
  if (failure == E_DIRECTORY_HELD) {
    return L"The directory file " + QuotedFile(path) + L" is held by another program, which has not let it go for " +
           std::to_wstring(kLongestHoldWait / 1000) + L" seconds. Try again once that program has finished with it.";
  }
  if (failure == E_OUTOFMEMORY) return L"There is not enough memory to read or write the directory file.";
  if (HRESULT_FACILITY(failure) == FACILITY_WIN32) return DescribeFileSystemFailure(failure, path);
  return WithSystemMessage(L"The directory file " + QuotedFile(path) + L" could not be read or written.", failure);
}

std::wstring DescribeSettingFailure(HRESULT failure) {
  const std::wstring setting = std::wstring(L"The directory setting (HKEY_CURRENT_USER\\") + kDirectorySettingKey +
                               L", value " + kDirectorySettingValue + L")";
  if (failure == E_DIRECTORY_SETTING_EMPTY) return setting + L" is empty: it names no directory file.";
  if (failure == E_DIRECTORY_SETTING_NOT_TEXT) {
    return setting + L" holds no text: a value of another kind (a number, say) stands where the path of the "
                     L"directory file belongs.";
  }
  return WithSystemMessage(setting + L" cannot be read.", failure);
}

std::wstring DescribeWindowClassFailure(HRESULT failure) {
  return WithSystemMessage(L"The Telephone Book cannot be shown: its window class could not be registered.", failure);
}

std::wstring DescribeWindowFailure(HRESULT failure) {
  return WithSystemMessage(L"The Telephone Book cannot be shown: its window could not be made.", failure);
}

std::wstring DescribeFailedAdd(HRESULT failure, std::wstring_view name, const std::wstring& path) {
  const std::wstring entry = L"The new entry " + Quoted(name);
  if (failure == E_DIRECTORY_TEXT_NOT_STORABLE) {
    return entry + L" cannot be saved in the directory file " + QuotedFile(path) + L": its name or number holds " +
           kWhatCannotBeStored + L". The file was left as it was.";
  }
  const std::wstring not_added = L" " + entry + L" was not added.";
  const std::wstring slots = std::to_wstring(DirectoryLists::kSlots);
  if (failure == E_DIRECTORY_FULL) {
    return L"The telephone book is full: the directory file " + QuotedFile(path) + L" holds " + slots +
           L" entries, the most it can hold." + not_added;
  }
  if (failure == E_DIRECTORY_OVER_CAPACITY) {
    return L"The directory file " + QuotedFile(path) + L" holds more than " + slots +
           L" entries, more than the telephone book can show." + not_added;
  }
  return DescribeDirectoryFailure(failure, path) + not_added;
}
