// Self-registration in the test prefix, through the library's own exports and through regsvr32: every
// entry read back with the registry API, and all of them gone again after unregistration.
#include <gtest/gtest.h>

#include <windows.h>
#include <oleauto.h>

#include <functional>
#include <optional>
#include <string>

#include "child_process.h"
#include "com_apartment.h"
#include "com_ptr.h"
#include "registry_key.h"
#include "roster_test_support.h"

namespace {

using roster_test::kClassId;
using roster_test::kInterfaceId;
using roster_test::kLibraryId;
using roster_test::RosterPath;
using roster_test::Text;

constexpr wchar_t kAutomationMarshaler[] = L"{00020424-0000-0000-C000-000000000046}";

std::string Narrow(const std::wstring& text) { return {text.begin(), text.end()}; }

std::optional<std::wstring> StringValue(const std::wstring& key, const wchar_t* value = nullptr) {
  wchar_t data[MAX_PATH * 2];
  DWORD size = sizeof data;
  if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), value, RRF_RT_REG_SZ, nullptr, data, &size) != ERROR_SUCCESS)
    return std::nullopt;
  return std::wstring(data);
}

bool KeyExists(const std::wstring& key) {
  RegistryKey opened;
  return RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, opened.Receive()) == ERROR_SUCCESS;
}

bool SamePath(const std::optional<std::wstring>& found, const std::wstring& expected) {
  return found && _wcsicmp(found->c_str(), expected.c_str()) == 0;
}

const std::wstring kClassKey = L"CLSID\\" + Text(kClassId);
const std::wstring kLibraryKey = L"TypeLib\\" + Text(kLibraryId);
const std::wstring kInterfaceKey = L"Interface\\" + Text(kInterfaceId);

// The entries a registration writes under the classes root, with the value each must hold.
struct Entry {
  std::wstring key;
  const wchar_t* value;  // null for the key's default value
  std::function<bool(const std::optional<std::wstring>&)> holds;
  const char* expectation;
};

std::function<bool(const std::optional<std::wstring>&)> Is(const std::wstring& expected) {
  return [expected](const std::optional<std::wstring>& found) { return found == expected; };
}

std::vector<Entry> RegisteredEntries() {
  const std::wstring path = RosterPath();
  const auto is_path = [path](const std::optional<std::wstring>& found) { return SamePath(found, path); };
  return {
      {L"RosterLib.Roster\\CLSID", nullptr, Is(Text(kClassId)), "the class identity"},
      {kClassKey + L"\\InprocServer32", nullptr, is_path, "the library's full path"},
      {kClassKey + L"\\ProgID", nullptr, Is(L"RosterLib.Roster"), "the programmatic identifier"},
      {kLibraryKey + L"\\1.0", nullptr, Is(L"Roster Server"), "the library's description"},
      {kLibraryKey + L"\\1.0\\409\\win32", nullptr, is_path, "the library's full path"},
      // Where the marshaler between apartments looks for the library.
      {kLibraryKey + L"\\1.0\\0\\win32", nullptr, is_path, "the library's full path"},
      {kLibraryKey + L"\\1.0\\FLAGS", nullptr, Is(L"0"), "no flags"},
      {kInterfaceKey, nullptr, Is(L"_Roster"), "the interface's name"},
      {kInterfaceKey + L"\\ProxyStubClsid32", nullptr, Is(kAutomationMarshaler), "the automation marshaler"},
      {kInterfaceKey + L"\\TypeLib", nullptr, Is(Text(kLibraryId)), "the library identity"},
      {kInterfaceKey + L"\\TypeLib", L"Version", Is(L"1.0"), "the library's version"},
  };
}

// The keys that a registration makes and an unregistration takes away.
const std::wstring kRegisteredKeys[] = {L"RosterLib.Roster", kClassKey, kLibraryKey, kInterfaceKey};

void ExpectRegistered() {
  for (const Entry& entry : RegisteredEntries()) {
    const std::optional<std::wstring> found = StringValue(entry.key, entry.value);
    EXPECT_TRUE(entry.holds(found)) << Narrow(entry.key) << (entry.value ? " value " : "")
                                    << (entry.value ? Narrow(entry.value) : "") << " should hold "
                                    << entry.expectation << ", holds " << (found ? Narrow(*found) : "nothing");
  }
  // No threading model: every Roster lives in the process's main apartment, where its dialog does.
  EXPECT_EQ(StringValue(kClassKey + L"\\InprocServer32", L"ThreadingModel"), std::nullopt);

  ComPtr<ITypeLib> library;
  EXPECT_EQ(LoadRegTypeLib(kLibraryId, 1, 0, 0x0409, library.Receive()), S_OK);
}

void ExpectUnregistered() {
  for (const std::wstring& key : kRegisteredKeys) EXPECT_FALSE(KeyExists(key)) << Narrow(key) << " is left";
  ComPtr<IUnknown> object;
  EXPECT_EQ(CoCreateInstance(kClassId, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, object.ReceiveVoid()),
            REGDB_E_CLASSNOTREG);
  EXPECT_FALSE(object);
  CLSID found{};
  EXPECT_TRUE(FAILED(CLSIDFromProgID(roster_test::kProgId, &found))) << "the programmatic identifier still resolves";
  ComPtr<ITypeLib> library;
  EXPECT_TRUE(FAILED(LoadRegTypeLib(kLibraryId, 1, 0, 0x0409, library.Receive())));
}

class Registration : public testing::Test {
 protected:
  // Whatever a test leaves, the prefix goes back to having no roster registration.
  void TearDown() override { EXPECT_EQ(roster_test::CallExport("DllUnregisterServer"), S_OK); }

  // Runs regsvr32 silently with `switches` before the library's path; returns its exit code.
  DWORD RunRegsvr32(const std::wstring& switches) {
    test_support::ChildProcess regsvr32(L"\"" + roster_test::SystemProgram(L"regsvr32.exe") + L"\" " + switches +
                                        L" \"" + RosterPath() + L"\"");
    EXPECT_TRUE(regsvr32.started());
    EXPECT_TRUE(regsvr32.WaitForExit(std::chrono::seconds(60)));
    return regsvr32.ExitCode();
  }

  ComApartment apartment_{COINIT_APARTMENTTHREADED};
};

TEST_F(Registration, ThroughTheExportsWritesEveryEntryAndRemovesThemAll) {
  ASSERT_EQ(roster_test::CallExport("DllRegisterServer"), S_OK);
  ExpectRegistered();
  ASSERT_EQ(roster_test::CallExport("DllUnregisterServer"), S_OK);
  ExpectUnregistered();
}

TEST_F(Registration, ThroughRegsvr32WritesEveryEntryAndRemovesThemAll) {
  ASSERT_EQ(RunRegsvr32(L"/s"), 0u);
  ExpectRegistered();
  ASSERT_EQ(RunRegsvr32(L"/u /s"), 0u);
  ExpectUnregistered();
}

TEST_F(Registration, MakesTheClassCreatableByIdentityAndByProgrammaticIdentifier) {
  ASSERT_EQ(roster_test::CallExport("DllRegisterServer"), S_OK);
  CLSID found{};
  ASSERT_EQ(CLSIDFromProgID(roster_test::kProgId, &found), S_OK);
  EXPECT_EQ(found, kClassId);
  ComPtr<IDispatch> object;
  EXPECT_EQ(CoCreateInstance(kClassId, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, object.ReceiveVoid()), S_OK);
}

// Registering twice changes nothing, and unregistering what is not registered is no failure.
TEST_F(Registration, RepeatsWithoutHarm) {
  ASSERT_EQ(roster_test::CallExport("DllRegisterServer"), S_OK);
  ASSERT_EQ(roster_test::CallExport("DllRegisterServer"), S_OK);
  ExpectRegistered();
  ASSERT_EQ(roster_test::CallExport("DllUnregisterServer"), S_OK);
  EXPECT_EQ(roster_test::CallExport("DllUnregisterServer"), S_OK);
  ExpectUnregistered();
}

}  // namespace
