// The descriptions of roster.dll's published type libraries, and the library's file.
#include <windows.h>

#include <array>
#include <cstddef>

#include "directory_idl.h"
#include "directory_idl_constants.h"
#include "roster_idl.h"
#include "roster_idl_constants.h"
#include "roster_private.h"
#include "roster_resource.h"

namespace roster {
namespace {

// A class's programmatic identifier: the component's name, a point and the class's name. The component
// is named after its first library, Roster's, so that Directory's stands beside it.
template <size_t kComponent, size_t kClass>
constexpr std::array<wchar_t, kComponent + kClass> ProgId(const wchar_t (&component)[kComponent],
                                                          const wchar_t (&class_name)[kClass]) {
  std::array<wchar_t, kComponent + kClass> id{};
  size_t at = 0;
  for (size_t index = 0; index + 1 < kComponent; ++index) id[at++] = component[index];
  id[at++] = L'.';
  for (size_t index = 0; index + 1 < kClass; ++index) id[at++] = class_name[index];
  return id;
}

constexpr auto kRosterProgId = ProgId(roster_idl::kLibraryName, roster_idl::kClassName);
constexpr auto kDirectoryProgId = ProgId(roster_idl::kLibraryName, directory_idl::kClassName);

}  // namespace

// Everything but the resource numbers as roster.idl and directory.idl declare it.
const LibraryDescription kLibrary = {
    roster_idl::kLibraryName, LIBID_RosterLib, roster_idl::kMajorVersion, roster_idl::kMinorVersion,
    roster_idl::kLocale,      roster_idl::kClassName, CLSID_Roster, IID__Roster, IDR_PUBLIC_TYPE_LIBRARY,
    kRosterProgId.data(),
};

// Its type library has a name of its own, so that a client may bind to both libraries at once.
const LibraryDescription kDirectoryLibrary = {
    directory_idl::kLibraryName, LIBID_RosterDirectoryLib, directory_idl::kMajorVersion, directory_idl::kMinorVersion,
    directory_idl::kLocale,      directory_idl::kClassName, CLSID_Directory, IID_IDirectory,
    IDR_DIRECTORY_TYPE_LIBRARY,  kDirectoryProgId.data(),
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
