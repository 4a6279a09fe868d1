/*
 * Turns the HRESULT of a failed directory read, write, setting lookup or window creation into
 * sentences from the string table. Failures with a text of their own are matched first; the others
 * get a general sentence joined with the system's message for the code. An addition's failure is
 * checked for reasons that concern the entry, then falls back on the file's description.
 */
#include "directory_messages.h"

#include <initializer_list>
#include <string_view>

#include "directory_dialog_texts.h"
#include "directory_file.h"
#include "string_table.h"
#include "system_message.h"

namespace {

// Expects a FACILITY_WIN32 failure, because the switch sees only the low 16 bits: 0x80070070
// becomes 112, ERROR_DISK_FULL. The same bits under another facility would match a wrong sentence.
std::wstring DescribeFileSystemFailure(HRESULT failure, const std::wstring& file) {
  switch (HRESULT_CODE(failure)) {
    case ERROR_FILE_NOT_FOUND:
      return LoadText(IDS_FILE_MISSING, {file});
    case ERROR_PATH_NOT_FOUND:
      return LoadText(IDS_FOLDER_MISSING, {file});
    case ERROR_INVALID_NAME:
      return LoadText(IDS_NOT_A_VALID_NAME, {file});
    case ERROR_ACCESS_DENIED:
      return LoadText(IDS_ACCESS_DENIED, {file});
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return LoadText(IDS_FILE_IN_USE, {file});
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return LoadText(IDS_DISK_FULL, {file});
    case ERROR_HANDLE_EOF:
      return LoadText(IDS_ENDS_MID_ENTRY, {file});
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2:
      return LoadText(IDS_NOT_REPLACED, {file});
  }
  return WithSystemMessage(LoadText(IDS_NOT_READ_OR_WRITTEN, {file}), failure);
}

}  // namespace

// Every sentence names the file as it was looked for: in full, drive and all, whatever the setting says.
std::wstring DescribeDirectoryFailure(HRESULT failure, const std::wstring& path) {
  const std::wstring file = DirectoryFullPath(path);
  if (failure == E_DIRECTORY_TEXT_NOT_STORABLE) return LoadText(IDS_NOT_STORABLE, {file});
  if (failure == E_DIRECTORY_NOT_A_FILE) return LoadText(IDS_NOT_A_FILE, {file});
  // The wait is kept in milliseconds and the division drops any remainder, so 2500 would read as 2
  // seconds.
  if (failure == E_DIRECTORY_HELD) return LoadText(IDS_FILE_HELD, {file, std::to_wstring(kLongestHoldWait / 1000)});
  // Must come before the facility test: E_OUTOFMEMORY is 0x8007000E, itself a FACILITY_WIN32 code,
  // and would otherwise end in the general sentence.
  if (failure == E_OUTOFMEMORY) return LoadText(IDS_NO_MEMORY_FOR_FILE);
  if (HRESULT_FACILITY(failure) == FACILITY_WIN32) return DescribeFileSystemFailure(failure, file);
  return WithSystemMessage(LoadText(IDS_NOT_READ_OR_WRITTEN, {file}), failure);
}

std::wstring DescribeSettingFailure(HRESULT failure) {
  const std::initializer_list<std::wstring_view> setting = {kDirectorySettingKey, kDirectorySettingValue};
  if (failure == E_DIRECTORY_SETTING_EMPTY) return LoadText(IDS_SETTING_EMPTY, setting);
  if (failure == E_DIRECTORY_SETTING_NOT_TEXT) return LoadText(IDS_SETTING_NOT_TEXT, setting);
  return WithSystemMessage(LoadText(IDS_SETTING_UNREADABLE, setting), failure);
}

std::wstring DescribeWindowClassFailure(HRESULT failure) {
  return WithSystemMessage(LoadText(IDS_NO_WINDOW_CLASS), failure);
}

std::wstring DescribeWindowFailure(HRESULT failure) { return WithSystemMessage(LoadText(IDS_NO_WINDOW), failure); }

std::wstring DescribeFailedAdd(HRESULT failure, std::wstring_view name, const std::wstring& path) {
  const std::wstring file = DirectoryFullPath(path);
  const std::wstring slots = std::to_wstring(DirectoryLists::kSlots);
  // Tested here first, since DescribeDirectoryFailure knows this code too but would not name the
  // entry.
  if (failure == E_DIRECTORY_TEXT_NOT_STORABLE) return LoadText(IDS_ENTRY_NOT_STORABLE, {name, file});
  if (failure == E_DIRECTORY_FULL) return LoadText(IDS_DIRECTORY_FULL, {file, slots, name});
  if (failure == E_DIRECTORY_OVER_CAPACITY) return LoadText(IDS_MORE_THAN_IT_SHOWS, {file, slots, name});
  // Passes on the path as given, as the callee works out the full path itself.
  return DescribeDirectoryFailure(failure, path) + L" " + LoadText(IDS_ENTRY_NOT_ADDED, {name});
}
