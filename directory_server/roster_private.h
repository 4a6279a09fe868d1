// What the files of roster.dll share: the one description of the library that the exports and the
// class factory work from, the counts that decide whether the library may unload, and its cached type
// information.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <string>

#include "roster_idl.h"

namespace roster {

struct LibraryDescription {
  const wchar_t* library_name;
  const GUID& library_id;
  WORD major_version;
  WORD minor_version;
  LCID locale;
  const wchar_t* class_name;
  const CLSID& class_id;
  const wchar_t* interface_name;
  const IID& interface_id;
  // The TYPELIB resource that holds the library.
  int type_library_resource;
};

extern const LibraryDescription kLibrary;

// "RosterLib.Roster": the library's name, a point and the class's name.
std::wstring ProgId();

// The library's own file, as loaded.
HMODULE Module();
std::wstring ModulePath();

// The interfaces whose type information the library serves. A dual interface has two views: the
// dispatch view that IDispatch describes itself with, and the interface view that ITypeInfo::Invoke
// calls through.
enum class TypeInfoOf {
  kRosterDispatch,
  kRosterInterface,
  kForm1Dispatch,
  kForm1Interface,
};
// Form1, the dialog's automation face that the private type library describes.
const IID& DialogInterfaceId();

// A new reference to the type information, loaded from the library's TYPELIB resources on first use.
HRESULT GetTypeInfo(TypeInfoOf which, ITypeInfo** info);

// Each Roster object counts itself from construction to destruction.
void ObjectCreated();
void ObjectDestroyed();

// A factory lock, or a GetEntry call that is running, holds the library in memory.
void LockLibrary();
void UnlockLibrary();

class LibraryLock {
 public:
  LibraryLock() { LockLibrary(); }
  ~LibraryLock() { UnlockLibrary(); }
  LibraryLock(const LibraryLock&) = delete;
  LibraryLock& operator=(const LibraryLock&) = delete;
};

// Makes a Roster object and hands out its interface `id`.
HRESULT CreateRoster(REFIID id, void** object);

// What DllRegisterServer and DllUnregisterServer do.
HRESULT RegisterServer();
HRESULT UnregisterServer();

}  // namespace roster
