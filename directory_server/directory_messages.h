// The sentences shown to the person when the directory file cannot be read or written.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// Why a load or a save of the directory file at `path` failed with `failure`, in a sentence or two that
// names the file: for the dialog's message boxes and for the error objects of the component's callers.
std::wstring Describe_Directory_Failure(HRESULT failure, const std::wstring& path);

// Why the file at `path` cannot be saved while slot `slot` holds an entry named `name` that it cannot store.
std::wstring Describe_Unstorable_Entry(int slot, std::wstring_view name, const std::wstring& path);
