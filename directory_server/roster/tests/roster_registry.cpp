#include "roster_registry.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>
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

// What registration writes for one of the published classes: its programmatic identifier, the class, its
// type library with its description and where it stands in the file, and the library's interfaces by name.
struct PublishedClass {
  const wchar_t* prog_id;
  const CLSID& class_id;
  const GUID& library_id;
  const wchar_t* description;
  // After the file's path: none for TYPELIB resource 1, the resource's number for any other.
  const wchar_t* resource;
  std::vector<std::pair<const IID*, const wchar_t*>> interfaces;
};

const std::vector<PublishedClass>& PublishedClasses() {
  static const std::vector<PublishedClass> classes = {
      {kProgId, kClassId, kLibraryId, L"Roster Server", L"", {{&kInterfaceId, L"_Roster"}}},
      {kDirectoryProgId, kDirectoryClassId, kDirectoryLibraryId, L"Roster Directory", L"\\3",
       {{&kDirectoryInterfaceId, L"IDirectory"}, {&kEntryInterfaceId, L"IDirectoryEntry"}}},
  };
  return classes;
}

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
  std::vector<Entry> entries;
  for (const PublishedClass& published : PublishedClasses()) {
    const auto is_library_path = [library = path + published.resource](const std::optional<std::wstring>& found) {
      return found && test_support::SamePath(*found, library);
    };
    const std::wstring class_key = L"CLSID\\" + Text(published.class_id);
    const std::wstring library_key = L"TypeLib\\" + Text(published.library_id);
    const std::vector<Entry> class_entries = {
        {kShared, std::wstring(published.prog_id) + L"\\CLSID", nullptr, Is(Text(published.class_id)),
         "the class identity"},
        {build.view, class_key + L"\\InprocServer32", nullptr, is_path, "the library's full path"},
        {build.view, class_key + L"\\ProgID", nullptr, Is(published.prog_id), "the programmatic identifier"},
        {kShared, library_key + L"\\1.0", nullptr, Is(published.description), "the library's description"},
        {kShared, library_key + L"\\1.0\\409\\" + system, nullptr, is_library_path, "the type library's full path"},
        // Where the marshaler between apartments looks for the library.
        {kShared, library_key + L"\\1.0\\0\\" + system, nullptr, is_library_path, "the type library's full path"},
        {kShared, library_key + L"\\1.0\\FLAGS", nullptr, Is(L"0"), "no flags"},
    };
    entries.insert(entries.end(), class_entries.begin(), class_entries.end());
    for (const auto& [id, name] : published.interfaces) {
      const std::wstring interface_key = L"Interface\\" + Text(*id);
      const std::vector<Entry> interface_entries = {
          {build.view, interface_key, nullptr, Is(name), "the interface's name"},
          {build.view, interface_key + L"\\ProxyStubClsid32", nullptr, Is(kAutomationMarshaler),
           "the automation marshaler"},
          {build.view, interface_key + L"\\TypeLib", nullptr, Is(Text(published.library_id)), "the library identity"},
          {build.view, interface_key + L"\\TypeLib", L"Version", Is(L"1.0"), "the library's version"},
      };
      entries.insert(entries.end(), interface_entries.begin(), interface_entries.end());
    }
  }
  return entries;
}

// Every key that a registration of either class makes under HKEY_CLASSES_ROOT.
std::vector<std::wstring> RegistrationKeys() {
  std::vector<std::wstring> keys;
  for (const PublishedClass& published : PublishedClasses()) {
    keys.push_back(published.prog_id);
    keys.push_back(L"CLSID\\" + Text(published.class_id));
    keys.push_back(L"TypeLib\\" + Text(published.library_id));
    for (const auto& [id, name] : published.interfaces) keys.push_back(L"Interface\\" + Text(*id));
  }
  return keys;
}

// The views that a key of the registration may stand in.
constexpr REGSAM kEveryView[] = {kShared, kX86Build.view, kX64Build.view};

// Deletes `key` and all below it as `view` shows it. The key is opened by its own path in that view: the
// platform ignores a view asked for when it opens the classes root itself (Wine 8 does), so a deletion below
// such a handle reaches the process's own view alone and a key a 32-bit registration left in a 64-bit
// prefix stayed there.
LSTATUS DeleteTreeInView(const std::wstring& key, REGSAM view) {
  {
    RegistryKey opened;
    const LSTATUS status = RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_ALL_ACCESS | view, opened.Receive());
    if (status != ERROR_SUCCESS) return status;
    const LSTATUS emptied = RegDeleteTreeW(opened.get(), nullptr);
    if (emptied != ERROR_SUCCESS) return emptied;
  }
  return RegDeleteKeyExW(HKEY_CLASSES_ROOT, key.c_str(), view, 0);
}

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
    for (const std::wstring& key : RegistrationKeys()) {
      const LSTATUS removed = DeleteTreeInView(key, view);
      EXPECT_TRUE(removed == ERROR_SUCCESS || removed == ERROR_FILE_NOT_FOUND)
          << Utf8(key) << " cannot be removed from view " << std::hex << view << ": error " << std::dec << removed;
    }
  }
}

}  // namespace roster_test
