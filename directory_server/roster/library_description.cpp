// The descriptions of roster.dll's published type libraries, and the library's file.
#include <windows.h>

#include "directory_idl.h"
#include "roster_idl.h"
#include "roster_private.h"
#include "roster_resource.h"

namespace roster {

const LibraryDescription kLibrary = {
    L"RosterLib", LIBID_RosterLib, 1, 0, MAKELCID(0x0409, SORT_DEFAULT),
    L"Roster",    CLSID_Roster,    IID__Roster, IDR_PUBLIC_TYPE_LIBRARY,
    L"RosterLib.Roster",
};

// Its programmatic identifier stands beside Roster's, under the component's name; its type library has
// a name of its own, so that a client may bind to both libraries at once.
const LibraryDescription kDirectoryLibrary = {
    L"RosterDirectoryLib", LIBID_RosterDirectoryLib, 1, 0, MAKELCID(0x0409, SORT_DEFAULT),
    L"Directory",          CLSID_Directory,          IID_IDirectory, IDR_DIRECTORY_TYPE_LIBRARY,
    L"RosterLib.Directory",
};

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
