// The one description of roster.dll, with the names and the file that follow from it.
#include <windows.h>

#include "roster_idl.h"
#include "roster_private.h"
#include "roster_resource.h"

namespace roster {

const LibraryDescription kLibrary = {
    L"RosterLib", LIBID_RosterLib, 1, 0, MAKELCID(0x0409, SORT_DEFAULT),
    L"Roster",    CLSID_Roster,    IID__Roster, IDR_PUBLIC_TYPE_LIBRARY,
};

std::wstring ProgId() { return std::wstring(kLibrary.library_name) + L"." + kLibrary.class_name; }

std::wstring ModulePath() {
  // The module that holds this description is the library itself.
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          reinterpret_cast<LPCWSTR>(&kLibrary), &module)) {
    return {};
  }
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace roster
