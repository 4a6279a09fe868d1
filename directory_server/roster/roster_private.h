// What the files of roster.dll share: the one description of the library that the exports, the class
// factory and the type information work from, the library's own file, and the work behind the exports.
#pragma once

#include <windows.h>

#include <string>

namespace roster {

struct LibraryDescription {
  const wchar_t* library_name;
  const GUID& library_id;
  WORD major_version;
  WORD minor_version;
  LCID locale;
  const wchar_t* class_name;
  const CLSID& class_id;
  const IID& interface_id;
  // The TYPELIB resource that holds the library.
  int type_library_resource;
};

extern const LibraryDescription kLibrary;

// "RosterLib.Roster": the library's name, a point and the class's name.
std::wstring ProgId();

// The library's own file, as loaded; empty, with the last error set, when it cannot be read.
std::wstring ModulePath();

// Makes a Roster object and hands out its interface `id`.
HRESULT CreateRoster(REFIID id, void** object);

// What DllRegisterServer and DllUnregisterServer do.
HRESULT RegisterServer();
HRESULT UnregisterServer();

}  // namespace roster
