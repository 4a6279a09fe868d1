// The sentences shown to the person when the directory file or its setting cannot be read or written,
// or the Telephone Book cannot be shown.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// Why a load or a save of the directory file at `path` failed with `failure`, in a sentence or two that
// names the file by its full path: for the dialog's message boxes and for the error objects of the
// component's callers.
std::wstring DescribeDirectoryFailure(HRESULT failure, const std::wstring& path);

// Why the addition of the entry named `name` to the directory file at `path` failed with `failure`,
// naming the entry and the file: for the dialog's message box and for any other caller of
// AppendDirectoryEntry.
std::wstring DescribeFailedAdd(HRESULT failure, std::wstring_view name, const std::wstring& path);

// Why the directory setting (HKEY_CURRENT_USER\Software\RosterLib\Database, value File) gives no path,
// naming the setting: it is empty, it holds no text, or it cannot be read.
std::wstring DescribeSettingFailure(HRESULT failure);

// Why the Telephone Book's window could not be made: its window class could not be registered, or the
// window itself (or one of its controls) could not be created.
std::wstring DescribeWindowClassFailure(HRESULT failure);
std::wstring DescribeWindowFailure(HRESULT failure);
