// Self-registration in the test prefix, through the library's own exports and through regsvr32: every
// entry read back with the registry API in the view this build's clients read it in, and all of them
// gone again from both views after unregistration.
#include <gtest/gtest.h>

#include <windows.h>
#include <oleauto.h>
#include <sddl.h>

#include <optional>
#include <string>

#include "child_process.h"
#include "com_apartment.h"
#include "com_ptr.h"
#include "files.h"
#include "lent_description.h"
#include "local_memory.h"
#include "registry_key.h"
#include "registry_values.h"
#include "roster_registry.h"
#include "roster_test_support.h"
#include "scope_guard.h"
#include "utf8.h"

namespace {

using roster_test::ClassKey;
using roster_test::kClassId;
using roster_test::kLibraryId;
using roster_test::kOtherBuild;
using roster_test::kOwnBuild;
using roster_test::LibraryKey;
using roster_test::RosterPath;
using test_support::Quoted;
using test_support::RegistryKeyExists;
using test_support::RegistryText;

void ExpectRegistered() {
  roster_test::ExpectRegisteredEntries(kOwnBuild, RosterPath());
  // No threading model: every Roster lives in the process's main apartment, where its dialog does.
  EXPECT_EQ(RegistryText(HKEY_CLASSES_ROOT, ClassKey() + L"\\InprocServer32", L"ThreadingModel", kOwnBuild.view),
            std::nullopt);
  // Nothing under the other build's name: its clients would be sent to this build's file.
  for (const wchar_t* locale : {L"0", L"409"}) {
    const std::wstring other_path = LibraryKey() + L"\\1.0\\" + locale + L"\\" + kOtherBuild.system;
    EXPECT_FALSE(RegistryKeyExists(HKEY_CLASSES_ROOT, other_path)) << test_support::Utf8(other_path);
  }

  // Each identity leads to its own library, which the marshaler between apartments reads the interfaces
  // from, though both stand in the one file.
  for (const GUID* library_id : {&kLibraryId, &roster_test::kDirectoryLibraryId}) {
    SCOPED_TRACE(test_support::Utf8(roster_test::Text(*library_id)));
    ComPtr<ITypeLib> library;
    ASSERT_EQ(LoadRegTypeLib(*library_id, 1, 0, 0x0409, library.Receive()), S_OK);
    LibAttr attributes;
    ASSERT_EQ(library->GetLibAttr(attributes.Receive(library.get())), S_OK);
    EXPECT_EQ(attributes->guid, *library_id);
  }

  // The dialog's private type library is the library's own: nothing of it is registered.
  EXPECT_FALSE(RegistryKeyExists(HKEY_CLASSES_ROOT, L"TypeLib\\" + roster_test::Text(GUID{})));
  const std::wstring dialog_interface = L"Interface\\" + roster_test::Text(roster_test::kDialogInterfaceId);
  for (const roster_test::BuildRegistry& build : {kOwnBuild, kOtherBuild}) {
    EXPECT_FALSE(RegistryKeyExists(HKEY_CLASSES_ROOT, dialog_interface, build.view)) << build.name;
  }
}

// Roster's and Directory's class, programmatic identifier and type library.
struct Published {
  const CLSID& class_id;
  const wchar_t* prog_id;
  const GUID& library_id;
};
const Published kPublished[] = {
    {kClassId, roster_test::kProgId, kLibraryId},
    {roster_test::kDirectoryClassId, roster_test::kDirectoryProgId, roster_test::kDirectoryLibraryId},
};

void ExpectUnregistered() {
  roster_test::ExpectNoKeysInEitherView();
  for (const Published& published : kPublished) {
    SCOPED_TRACE(test_support::Utf8(published.prog_id));
    ComPtr<IUnknown> object;
    EXPECT_EQ(CoCreateInstance(published.class_id, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, object.ReceiveVoid()),
              REGDB_E_CLASSNOTREG);
    EXPECT_FALSE(object);
    CLSID found{};
    EXPECT_TRUE(FAILED(CLSIDFromProgID(published.prog_id, &found))) << "the programmatic identifier still resolves";
    ComPtr<ITypeLib> library;
    EXPECT_TRUE(FAILED(LoadRegTypeLib(published.library_id, 1, 0, 0x0409, library.Receive())));
  }
}

// Gives `key` the access that the security descriptor `text` (in the platform's text form) says.
bool SetAccess(HKEY key, const wchar_t* text) {
  LocalMemory descriptor;
  return ConvertStringSecurityDescriptorToSecurityDescriptorW(text, SDDL_REVISION_1, descriptor.Receive(), nullptr) &&
         RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor.get()) == ERROR_SUCCESS;
}

class Registration : public testing::Test {
 protected:
  // Each test starts with no registration of the library, whatever an earlier run left, and leaves none,
  // whatever its own unregistration left.
  void SetUp() override { roster_test::RemoveAnyRegistration(); }
  void TearDown() override {
    EXPECT_EQ(roster_test::CallExport("DllUnregisterServer"), S_OK);
    roster_test::RemoveAnyRegistration();
  }

  // Runs regsvr32 silently with `switches` before the library's path; returns its exit code.
  DWORD RunRegsvr32(const std::wstring& switches) {
    test_support::ChildProcess regsvr32(Quoted(test_support::SystemProgram(L"regsvr32.exe")) + L" " + switches + L" " +
                                        Quoted(RosterPath()));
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

// As an installer or a person runs it: each run succeeds, and nothing is left in either registry view.
TEST_F(Registration, ThroughRegsvr32UnregistersTwiceWithSuccessLeavingNothingInEitherView) {
  ASSERT_EQ(RunRegsvr32(L"/s"), 0u);
  EXPECT_EQ(RunRegsvr32(L"/u /s"), 0u);
  EXPECT_EQ(RunRegsvr32(L"/u /s"), 0u);
  ExpectUnregistered();
}

TEST_F(Registration, MakesBothClassesCreatableByIdentityAndByProgrammaticIdentifier) {
  ASSERT_EQ(roster_test::CallExport("DllRegisterServer"), S_OK);
  for (const Published& published : kPublished) {
    SCOPED_TRACE(test_support::Utf8(published.prog_id));
    CLSID found{};
    ASSERT_EQ(CLSIDFromProgID(published.prog_id, &found), S_OK);
    EXPECT_EQ(found, published.class_id);
    ComPtr<IDispatch> object;
    EXPECT_EQ(CoCreateInstance(published.class_id, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, object.ReceiveVoid()),
              S_OK);
  }
}

// A step that cannot write its entry ends the registration with that step's own code, and what the steps
// before it wrote stays. Here the class key takes no values and no subkeys from anyone.
TEST_F(Registration, AStepThatCannotWriteEndsItWithItsOwnCodeAndKeepsTheEarlierEntries) {
  RegistryKey class_key;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, ClassKey().c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            class_key.Receive(), nullptr),
            ERROR_SUCCESS);
  ASSERT_TRUE(SetAccess(class_key.get(), L"D:(D;;0x6;;;WD)(A;;KA;;;WD)")) << "KEY_SET_VALUE and KEY_CREATE_SUB_KEY denied";
  {
    const test_support::ScopeExit open_again([&] { SetAccess(class_key.get(), L"D:(A;;KA;;;WD)"); });
    EXPECT_EQ(roster_test::CallExport("DllRegisterServer"), HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED));
    EXPECT_EQ(RegistryText(HKEY_CLASSES_ROOT, std::wstring(roster_test::kProgId) + L"\\CLSID", nullptr, kOwnBuild.view),
              roster_test::Text(kClassId))
        << "the steps before stay";
    EXPECT_FALSE(RegistryKeyExists(HKEY_CLASSES_ROOT, ClassKey() + L"\\InprocServer32", kOwnBuild.view));
    EXPECT_FALSE(RegistryKeyExists(HKEY_CLASSES_ROOT, LibraryKey())) << "no step after it ran";
  }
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
