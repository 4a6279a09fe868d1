// Directory's Add: one entry appended to the directory file at the setting's path, under the rules of
// the dialog's Add, with the sentence that says why when it cannot be.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace roster {

// The file holds the most entries the telephone book can hold, or more.
constexpr HRESULT E_DIRECTORY_BEYOND_CAPACITY = MAKE_HRESULT(SEVERITY_ERROR, FACILITY_ITF, 0x0301);

// Appends `name` and `number` as the file's last entry. On failure, `why` names the entry and the file.
// Throws std::bad_alloc when memory runs out.
HRESULT AppendDirectoryEntry(std::wstring_view name, std::wstring_view number, std::wstring& why);

}  // namespace roster
