// What the files of roster.dll share: the descriptions of its two published type libraries, each with its
// one creatable class, that the exports, the class factories and the type information work from; the
// library's own file; and the work behind the exports.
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
  // The class's programmatic identifier, by which scripts create it.
  const wchar_t* prog_id;
};

// RosterLib with Roster and _Roster, as first published.
extern const LibraryDescription kLibrary;
// RosterDirectoryLib with Directory and IDirectory.
extern const LibraryDescription kDirectoryLibrary;

// The library's own file, as loaded; empty, with the last error set, when it cannot be read.
std::wstring ModulePath();

// Make a Roster or a Directory object and hand out its interface `id`.
HRESULT CreateRoster(REFIID id, void** object);
HRESULT CreateDirectoryObject(REFIID id, void** object);

// What DllRegisterServer and DllUnregisterServer do.
HRESULT RegisterServer();
HRESULT UnregisterServer();

}  // namespace roster
