// The entry objects that Directory hands out: a name and a number as they stood when the entry was read
// or chosen, read through IDirectoryEntry's Name and Number.
#pragma once

#include <windows.h>

#include <string_view>

#include "directory_idl.h"

namespace roster {

// A new entry object holding copies of `name` and `number`, or E_OUTOFMEMORY.
HRESULT CreateDirectoryEntry(std::wstring_view name, std::wstring_view number, IDirectoryEntry** entry);

}  // namespace roster
