// What the roster library's tests share: the identities they expect, the library file and its
// registration in the test prefix through its own export.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>
#include <vector>

#include "directory_idl.h"
#include "form1_idl.h"
#include "roster_idl.h"

namespace roster_test {

// The identities as the IDL files write them, through what the build generates from them: the library
// must carry, register and answer to these.
inline const GUID& kLibraryId = LIBID_RosterLib;
inline const CLSID& kClassId = CLSID_Roster;
inline const IID& kInterfaceId = IID__Roster;
inline const IID& kDialogInterfaceId = __uuidof(Form1);
constexpr DISPID kGetEntryId = 0x6003001C;
constexpr wchar_t kProgId[] = L"RosterLib.Roster";

// The Directory class and its type library, published beside Roster's.
inline const GUID& kDirectoryLibraryId = LIBID_RosterDirectoryLib;
inline const CLSID& kDirectoryClassId = CLSID_Directory;
inline const IID& kDirectoryInterfaceId = IID_IDirectory;
inline const IID& kEntryInterfaceId = IID_IDirectoryEntry;
constexpr wchar_t kDirectoryProgId[] = L"RosterLib.Directory";

// Every identity of the component, whatever registers it or holds it.
std::vector<GUID> ComponentIdentities();

std::wstring Text(const GUID& id);

// `path` in full, as the registry records a library's file.
std::wstring FullPath(const std::wstring& path);
// roster.dll beside the test's folder, as a full path.
std::wstring RosterPath();

// Calls one of the library's argument-less exports in a fresh load of the file.
HRESULT CallExport(const char* name);

// Registers the library through DllRegisterServer for the scope's life and unregisters it at the end.
// Whatever an earlier run left is removed first, and whatever the unregistration leaves afterwards, so
// that the shared prefix is left as it was found.
class Registration {
 public:
  Registration();
  ~Registration();
  Registration(const Registration&) = delete;
  Registration& operator=(const Registration&) = delete;

  HRESULT result() const { return registered_; }

 private:
  HRESULT registered_ = E_PENDING;
};

}  // namespace roster_test
