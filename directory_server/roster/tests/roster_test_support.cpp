/*
 * Turns identities into registry text, finds roster.dll relative to the test executable's folder
 * and calls its exports by name, which is how the scoped registration registers and unregisters
 * the library between two clearings of its keys.
 */
#include "roster_test_support.h"

#include "child_process.h"
#include "last_error.h"
#include "loaded_library.h"
#include "roster_registry.h"

namespace roster_test {

std::wstring Text(const GUID& id) {
  wchar_t text[40] = L"";
  // A GUID in braces takes 38 characters and a terminator, so 40 suffice.
  StringFromGUID2(id, text, 40);
  return text;
}

std::vector<GUID> ComponentIdentities() {
  return {kLibraryId, kClassId, kInterfaceId, kDialogInterfaceId,
          kDirectoryLibraryId, kDirectoryClassId, kDirectoryInterfaceId, kEntryInterfaceId};
}

std::wstring FullPath(const std::wstring& path) {
  wchar_t full[MAX_PATH];
  const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH, full, nullptr);
  // A result too long for the buffer returns the size needed, at least MAX_PATH, and a failure
  // returns 0; both give `path` back unchanged.
  return length > 0 && length < MAX_PATH ? std::wstring(full, length) : path;
}

std::wstring RosterPath() { return FullPath(test_support::ExecutableFolder() + L"..\\roster.dll"); }

HRESULT CallExport(const char* name) {
  LoadedLibrary library(RosterPath().c_str());
  if (!library) return LastError();
  auto* entry = library.Export<HRESULT STDAPICALLTYPE()>(name);
  if (!entry) return HRESULT_FROM_WIN32(ERROR_PROC_NOT_FOUND);
  return entry();
}

Registration::Registration() {
  RemoveAnyRegistration();
  // A failure is only kept for result(), so the caller must check it; the destructor cleans up
  // either way.
  registered_ = CallExport("DllRegisterServer");
}

Registration::~Registration() {
  CallExport("DllUnregisterServer");
  RemoveAnyRegistration();
}

}  // namespace roster_test
