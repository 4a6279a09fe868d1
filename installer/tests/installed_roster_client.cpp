// A client of the installed roster.dll, as a script would be one: it creates RosterLib.Roster by its
// programmatic identifier and checks that the library came from the expected file.
//
//   installed_roster_client EXPECTED_LIBRARY_PATH
//
// Exit codes: 0 created from that file; 1 wrong arguments; 2 no apartment; 3 the identifier is not
// registered; 4 the creation failed; 5 the library was loaded from another file (printed).
#include <windows.h>
#include <oleauto.h>

#include <cstdio>
#include <string>

#include "com_apartment.h"
#include "com_ptr.h"

namespace {

enum Outcome : int { kCreated, kUsage, kNoApartment, kNotRegistered, kNotCreated, kElsewhere };

std::wstring LoadedRosterPath() {
  const HMODULE module = GetModuleHandleW(L"roster.dll");
  if (!module) return L"";
  wchar_t path[MAX_PATH] = L"";
  const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
  return {path, length};
}

Outcome CreateRoster(const std::wstring& expected_path) {
  const ComApartment apartment(COINIT_APARTMENTTHREADED);
  if (FAILED(apartment.result())) return kNoApartment;
  CLSID class_id;
  if (FAILED(CLSIDFromProgID(L"RosterLib.Roster", &class_id))) return kNotRegistered;
  ComPtr<IDispatch> roster;
  if (FAILED(CoCreateInstance(class_id, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, roster.ReceiveVoid()))) {
    return kNotCreated;
  }
  const std::wstring loaded = LoadedRosterPath();
  if (CompareStringOrdinal(loaded.c_str(), -1, expected_path.c_str(), -1, TRUE) != CSTR_EQUAL) {
    std::fwprintf(stderr, L"roster.dll came from \"%ls\"\n", loaded.c_str());
    return kElsewhere;
  }
  return kCreated;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return kUsage;
  return CreateRoster(argv[1]);
}
