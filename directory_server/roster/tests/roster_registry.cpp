#include "roster_registry.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "files.h"
#include "registry_key.h"
#include "registry_values.h"
#include "roster_test_support.h"
#include "utf8.h"

namespace roster_test {

using test_support::RegistryKeyExists;
using test_support::RegistryText;
using test_support::Utf8;

std::wstring ClassKey() { return L"CLSID\\" + Text(kClassId); }
std::wstring LibraryKey() { return L"TypeLib\\" + Text(kLibraryId); }
std::wstring InterfaceKey() { return L"Interface\\" + Text(kInterfaceId); }

namespace {

constexpr wchar_t kAutomationMarshaler[] = L"{00020424-0000-0000-C000-000000000046}";
// The programmatic identifier and the type library's keys are one for both views: read where the
// process itself finds them. (A 64-bit process that asks Wine 8 for the 32-bit view does not see such a
// key, while a 32-bit process does.)
constexpr REGSAM kShared = 0;

// An entry a registration writes, with the view it is read in and the value it must hold.
struct Entry {
  REGSAM view;
  std::wstring key;
  const wchar_t* value;  // null for the key's default value
  std::function<bool(const std::optional<std::wstring>&)> holds;
  const char* expectation;
};

std::function<bool(const std::optional<std::wstring>&)> Is(const std::wstring& expected) {
  return [expected](const std::optional<std::wstring>& found) { return found == expected; };
}

std::vector<Entry> RegisteredEntries(const BuildRegistry& build, const std::wstring& path) {
  const auto is_path = [path](const std::optional<std::wstring>& found) {
    return found && test_support::SamePath(*found, path);
  };
  const std::wstring system = build.system;
  return {
      {kShared, L"RosterLib.Roster\\CLSID", nullptr, Is(Text(kClassId)), "the class identity"},
      {build.view, ClassKey() + L"\\InprocServer32", nullptr, is_path, "the library's full path"},
      {build.view, ClassKey() + L"\\ProgID", nullptr, Is(L"RosterLib.Roster"), "the programmatic identifier"},
      {kShared, LibraryKey() + L"\\1.0", nullptr, Is(L"Roster Server"), "the library's description"},
      {kShared, LibraryKey() + L"\\1.0\\409\\" + system, nullptr, is_path, "the library's full path"},
      // Where the marshaler between apartments looks for the library.
      {kShared, LibraryKey() + L"\\1.0\\0\\" + system, nullptr, is_path, "the library's full path"},
      {kShared, LibraryKey() + L"\\1.0\\FLAGS", nullptr, Is(L"0"), "no flags"},
      {build.view, InterfaceKey(), nullptr, Is(L"_Roster"), "the interface's name"},
      {build.view, InterfaceKey() + L"\\ProxyStubClsid32", nullptr, Is(kAutomationMarshaler), "the automation marshaler"},
      {build.view, InterfaceKey() + L"\\TypeLib", nullptr, Is(Text(kLibraryId)), "the library identity"},
      {build.view, InterfaceKey() + L"\\TypeLib", L"Version", Is(L"1.0"), "the library's version"},
  };
}

// The keys that hold the whole registration, and the views they may stand in.
std::vector<std::wstring> RegistrationKeys() { return {kProgId, ClassKey(), LibraryKey(), InterfaceKey()}; }
constexpr REGSAM kEveryView[] = {kShared, kX86Build.view, kX64Build.view};

}  // namespace

void ExpectRegisteredEntries(const BuildRegistry& build, const std::wstring& path) {
  for (const Entry& entry : RegisteredEntries(build, path)) {
    const std::optional<std::wstring> found = RegistryText(HKEY_CLASSES_ROOT, entry.key, entry.value, entry.view);
    EXPECT_TRUE(entry.holds(found)) << build.name << ": " << Utf8(entry.key) << (entry.value ? " value " : "")
                                    << (entry.value ? Utf8(entry.value) : "") << " should hold "
                                    << entry.expectation << ", holds " << (found ? Utf8(*found) : "nothing");
  }
}

void ExpectNoKeysInEitherView() {
  for (const std::wstring& key : RegistrationKeys()) {
    for (const REGSAM view : kEveryView) {
      EXPECT_FALSE(RegistryKeyExists(HKEY_CLASSES_ROOT, key, view)) << Utf8(key) << " is left in view " << std::hex << view;
    }
  }
}

void RemoveAnyRegistration() {
  for (const REGSAM view : kEveryView) {
    RegistryKey classes;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, nullptr, 0, KEY_ALL_ACCESS | view, classes.Receive()) != ERROR_SUCCESS) {
      ADD_FAILURE() << "the classes root cannot be opened in view " << std::hex << view;
      continue;
    }
    for (const std::wstring& key : RegistrationKeys()) {
      const LSTATUS removed = RegDeleteTreeW(classes.get(), key.c_str());
      EXPECT_TRUE(removed == ERROR_SUCCESS || removed == ERROR_FILE_NOT_FOUND)
          << Utf8(key) << " cannot be removed from view " << std::hex << view << ": error " << std::dec << removed;
    }
  }
}

}  // namespace roster_test
