// Directory's Add: one entry appended to the directory file at the setting's path through the file's
// own addition, under the rules of the dialog's Add, with the sentence that says why when it cannot be.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>

namespace roster {

// Appends `name` and `number` as the file's last entry. On failure, `why` names the entry and the file.
// Throws std::bad_alloc when memory runs out.
HRESULT AddToDirectory(BSTR name, BSTR number, std::wstring& why);

}  // namespace roster
