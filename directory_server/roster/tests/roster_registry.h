// The roster's registration as the registry shows it, Roster's and Directory's: the entries that one build
// writes, each read where that build's clients read it, and the keys that none may leave behind, looked
// for in both views.
#pragma once

#include <windows.h>

#include <string>

namespace roster_test {

// What tells one build's registration from the other's on a 64-bit machine: the registry view of its
// class and interface keys, and the name of its system in the type library's paths.
struct BuildRegistry {
  const char* name;
  REGSAM view;
  const wchar_t* system;
};
inline constexpr BuildRegistry kX86Build = {"x86", KEY_WOW64_32KEY, L"win32"};
inline constexpr BuildRegistry kX64Build = {"x64", KEY_WOW64_64KEY, L"win64"};
// This build's, and the other build's that a 64-bit machine may hold registered beside it.
inline constexpr BuildRegistry kOwnBuild = sizeof(void*) == 8 ? kX64Build : kX86Build;
inline constexpr BuildRegistry kOtherBuild = sizeof(void*) == 8 ? kX86Build : kX64Build;

// The keys of Roster's class, type library and interface under HKEY_CLASSES_ROOT.
std::wstring ClassKey();
std::wstring LibraryKey();
std::wstring InterfaceKey();

// Checks every entry that `build`'s registration of the library file `path` writes.
void ExpectRegisteredEntries(const BuildRegistry& build, const std::wstring& path);
// Checks that no key of the library's registration is left in either view.
void ExpectNoKeysInEitherView();

// Deletes every key of the library's registration from every view, whatever the library's own
// unregistration would leave: a test that registers starts and ends with this, so that no earlier run,
// failed or stopped half-way, changes its result, and it changes no later one's.
void RemoveAnyRegistration();

}  // namespace roster_test
