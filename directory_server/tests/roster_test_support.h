// What the roster library's tests share: the identities they expect, the library file and its
// registration in the test prefix through its own export.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>

namespace roster_test {

// The identities as published, written out here rather than taken from the generated header, so that a
// wrong identity in the IDL shows.
constexpr GUID kLibraryId = {0x9E478F64, 0x5583, 0x11CF, {0xA7, 0xB2, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
constexpr CLSID kClassId = {0x9E478F61, 0x5583, 0x11CF, {0xA7, 0xB2, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
constexpr IID kInterfaceId = {0x9E478F60, 0x5583, 0x11CF, {0xA7, 0xB2, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
constexpr IID kDialogInterfaceId = {0x9E478F62, 0x5583, 0x11CF, {0xA7, 0xB2, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
constexpr DISPID kGetEntryId = 0x6003001C;
constexpr wchar_t kProgId[] = L"RosterLib.Roster";

std::wstring Text(const GUID& id);

// `path` in full, as the registry records a library's file.
std::wstring FullPath(const std::wstring& path);
// roster.dll beside the test's folder, as a full path.
std::wstring RosterPath();

// Calls one of the library's argument-less exports in a fresh load of the file.
HRESULT CallExport(const char* name);

// Registers the library through DllRegisterServer for the scope's life and unregisters it at the end,
// whatever happened meanwhile, so that the shared prefix is left as it was found.
class Registration {
 public:
  Registration() : registered_(CallExport("DllRegisterServer")) {}
  ~Registration() { CallExport("DllUnregisterServer"); }
  Registration(const Registration&) = delete;
  Registration& operator=(const Registration&) = delete;

  HRESULT result() const { return registered_; }

 private:
  HRESULT registered_;
};

}  // namespace roster_test
