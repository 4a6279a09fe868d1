#include "directory_messages.h"

#include "directory_file.h"
#include "system_message.h"

namespace {

constexpr wchar_t kWhatCannotBeStored[] =
    L"a double quote, a line break or a character that the directory file cannot store";

std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

std::wstring DescribeFileSystemFailure(HRESULT failure, const std::wstring& path) {
  const std::wstring file = L"The directory file " + Quoted(path);
  switch (HRESULT_CODE(failure)) {
    case ERROR_FILE_NOT_FOUND:
      return file + L" does not exist.";
    case ERROR_PATH_NOT_FOUND:
      return L"The folder of the directory file " + Quoted(path) + L" does not exist.";
    case ERROR_INVALID_NAME:
      return Quoted(path) + L" is not a valid name for the directory file.";
    case ERROR_ACCESS_DENIED:
      return L"Access to the directory file " + Quoted(path) + L" is denied. It may be read-only or a folder.";
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return file + L" is in use by another program.";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return L"The disk is full; the directory file " + Quoted(path) + L" was left as it was.";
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

std::wstring Describe_Directory_Failure(HRESULT failure, const std::wstring& path) {
  if (failure == E_DIRECTORY_TEXT_NOT_STORABLE) {
    return L"The new entry cannot be saved in the directory file " + Quoted(path) + L": its name or number holds " +
           kWhatCannotBeStored + L". The file was left as it was.";
  }
  if (failure == E_DIRECTORY_NOT_A_FILE) {
    return Quoted(path) + L" names a device or a pipe, not a file on disk. The directory must be kept in a file.";
  }
  if (failure == E_OUTOFMEMORY) return L"There is not enough memory to read or write the directory file.";
  if (HRESULT_FACILITY(failure) == FACILITY_WIN32) return DescribeFileSystemFailure(failure, path);
  return WithSystemMessage(L"The directory file " + Quoted(path) + L" could not be read or written.", failure);
}

std::wstring Describe_Unstorable_Entry(int slot, std::wstring_view name, const std::wstring& path) {
  return L"The directory file " + Quoted(path) + L" cannot be saved: its entry " + std::to_wstring(slot + 1) +
         L", \"" + std::wstring(name) + L"\", holds " + kWhatCannotBeStored +
         L". The file was left as it was and the new entry was not added.";
}

std::wstring Describe_Setting_Failure(HRESULT failure) {
  const std::wstring setting = std::wstring(L"The directory setting (HKEY_CURRENT_USER\\") + kDirectorySettingKey +
                               L", value " + kDirectorySettingValue + L")";
  if (failure == E_DIRECTORY_SETTING_EMPTY) return setting + L" is empty: it names no directory file.";
  if (failure == E_DIRECTORY_SETTING_NOT_TEXT) {
    return setting + L" holds no text: a value of another kind (a number, say) stands where the path of the "
                     L"directory file belongs.";
  }
  return WithSystemMessage(setting + L" cannot be read.", failure);
}

std::wstring Describe_Window_Class_Failure(HRESULT failure) {
  return WithSystemMessage(L"The Telephone Book cannot be shown: its window class could not be registered.", failure);
}

std::wstring Describe_Window_Failure(HRESULT failure) {
  return WithSystemMessage(L"The Telephone Book cannot be shown: its window could not be made.", failure);
}
