// The resources of the built demo.exe, read from the file: the manifest, the version block, the window's
// private type library and the identity resource of its Form1 interface. The file may be another build's
// (DEMO_EXE names it): its system is taken from its own headers.
#include <gtest/gtest.h>

#include <windows.h>
#include <oleauto.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "application_manifest.h"
#include "com_apartment.h"
#include "com_ptr.h"
#include "demo_form_idl.h"
#include "environment.h"
#include "files.h"
#include "icon_group.h"
#include "lent_description.h"
#include "pe_file.h"
#include "resource_file.h"
#include "type_information.h"
#include "utf8.h"
#include "version_block.h"

namespace {

// The identity of the window's interface as demo_form.idl writes it.
const GUID& kForm1 = IID_Form1;

using test_support::Environment;

std::wstring DemoPath() { return Environment(L"DEMO_EXE"); }

class DemoResources : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(file_) << "demo.exe cannot be loaded as data"; }
  const test_support::ResourceFile file_{DemoPath()};
};

// The window's caption, its button and the title of its messages, as the program shows them, from its
// string table.
TEST_F(DemoResources, TheStringTableHoldsTheWindowsTextsWordForWord) {
  const std::map<UINT, std::wstring> texts = file_.Texts();
  for (const std::wstring fixed : {L"Form1", L"Place Call", L"demo"}) {
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const auto& text) { return text.second == fixed; }))
        << test_support::Utf8(fixed);
  }
}

// DPI-aware, and with Roster taken from the registry: the manifest names no server of its own.
TEST_F(DemoResources, TheManifestDeclaresTheProgramDpiAwareAndNamesNoServer) {
  const ComApartment apartment(COINIT_APARTMENTTHREADED);
  const test_support::Manifest manifest = test_support::ExpectDpiAwareManifest(DemoPath(), L"demo");
  ASSERT_TRUE(manifest);
  EXPECT_TRUE(manifest.Named(L"file").empty());
  EXPECT_TRUE(manifest.Named(L"comClass").empty());
}

// Read as the system hands a file's version block out.
TEST_F(DemoResources, TheVersionBlockDescribesTheApplicationWithoutSelfRegistration) {
  const test_support::VersionBlock version = test_support::VersionBlock::OfFile(DemoPath());
  const std::optional<VS_FIXEDFILEINFO> fixed = version.Fixed();
  ASSERT_TRUE(fixed);
  const test_support::ProductVersion product = test_support::BuildsProductVersion();
  test_support::ExpectFixedVersion(*fixed, {product.Fields(), 0, 0, VFT_APP});

  const test_support::VersionNode* translation = version.root().Find(L"VarFileInfo\\Translation");
  ASSERT_NE(translation, nullptr);
  ASSERT_EQ(translation->bytes.size(), 4u);
  EXPECT_EQ(translation->bytes, (std::vector<BYTE>{0x09, 0x04, 0xB0, 0x04})) << "0x0409, code page 1200";

  const std::pair<const wchar_t*, std::wstring> strings[] = {
      {L"ProductName", L"demo"},           {L"FileVersion", product.Text()},
      {L"ProductVersion", product.Text()}, {L"InternalName", L"demo"},
      {L"OriginalFilename", L"demo.exe"}};
  for (const auto& [key, expected] : strings) {
    const std::optional<std::wstring> value = version.String(key);
    ASSERT_TRUE(value) << test_support::Utf8(key);
    EXPECT_EQ(*value, expected);
  }
  const std::optional<std::wstring> company = version.String(L"CompanyName");
  ASSERT_TRUE(company);
  EXPECT_GT(company->size(), 0u) << "the maker's name";
  EXPECT_EQ(version.root().Find(L"StringFileInfo\\040904B0\\OLESelfRegister"), nullptr)
      << "a program does not announce self-registration";
}

TEST_F(DemoResources, IconGroup1IsTheSharedTelephoneIconImageForImage) {
  const std::optional<std::string> icon_file = test_support::ReadBytes(Environment(L"TELEPHONE_ICON"));
  ASSERT_TRUE(icon_file);
  EXPECT_EQ(test_support::ReadIconFile(*icon_file).entries.size(), 3u)
      << "32 x 32 in two and in sixteen colours, 16 x 16 in sixteen";
  test_support::ExpectIconGroupIsIconFile(file_, 1, *icon_file);
}

TEST_F(DemoResources, TheIdentityResourceOfForm1IsItsLengthAndItsStoredBytes) {
  const std::vector<BYTE> data = file_.Data(L"_IID_FORM1", MAKEINTRESOURCEW(1));
  ASSERT_EQ(data.size(), 20u);
  DWORD length = 0;
  std::memcpy(&length, data.data(), 4);
  EXPECT_EQ(length, 16u);
  GUID stored;
  std::memcpy(&stored, data.data() + 4, 16);
  EXPECT_TRUE(IsEqualGUID(stored, kForm1));
}

TEST_F(DemoResources, ThePrivateTypeLibraryHoldsOnlyTheMemberlessDualForm1) {
  EXPECT_TRUE(file_.Data(L"TYPELIB", MAKEINTRESOURCEW(1)).empty()) << "only number 2 is carried";
  const test_support::PeFile file(DemoPath());
  ASSERT_TRUE(file.valid());
  ComApartment apartment(COINIT_APARTMENTTHREADED);
  ComPtr<ITypeLib> library;
  ASSERT_EQ(LoadTypeLibEx((DemoPath() + L"\\2").c_str(), REGKIND_NONE, library.Receive()), S_OK);

  LibAttr attributes;
  ASSERT_EQ(library->GetLibAttr(attributes.Receive(library.get())), S_OK);
  EXPECT_TRUE(IsEqualGUID(attributes->guid, GUID_NULL));
  EXPECT_EQ(attributes->wMajorVerNum, 1);
  EXPECT_EQ(attributes->wMinorVerNum, 0);
  EXPECT_EQ(attributes->lcid, 0x0409u);
  EXPECT_EQ(attributes->syskind, test_support::SystemKindOf(file.machine())) << "the file's own system";
  ASSERT_EQ(library->GetTypeInfoCount(), 1u);

  ComPtr<ITypeInfo> dispatch_view;
  ASSERT_EQ(library->GetTypeInfoOfGuid(kForm1, dispatch_view.Receive()), S_OK);
  EXPECT_EQ(test_support::NameOf(dispatch_view.get()), L"Form1");
  const ComPtr<ITypeInfo> interface_view = test_support::ReferencedType(dispatch_view.get(), -1);
  ASSERT_TRUE(interface_view) << "a dual interface";

  TypeAttr type;
  ASSERT_EQ(interface_view->GetTypeAttr(type.Receive(interface_view.get())), S_OK);
  EXPECT_EQ(type->typekind, TKIND_INTERFACE);
  EXPECT_TRUE(IsEqualGUID(type->guid, kForm1));
  EXPECT_EQ(type->wMajorVerNum, 1);
  EXPECT_EQ(type->wMinorVerNum, 0);
  // Dual, non-extensible and automation-compatible, not hidden; being dispatchable follows from IDispatch.
  EXPECT_EQ(type->wTypeFlags & ~TYPEFLAG_FDISPATCHABLE,
            TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FOLEAUTOMATION);
  EXPECT_EQ(type->cFuncs, 0) << "no members of its own";
  EXPECT_EQ(type->cImplTypes, 1);

  const ComPtr<ITypeInfo> base = test_support::ReferencedType(interface_view.get(), 0);
  ASSERT_TRUE(base);
  TypeAttr base_type;
  ASSERT_EQ(base->GetTypeAttr(base_type.Receive(base.get())), S_OK);
  EXPECT_TRUE(IsEqualGUID(base_type->guid, IID_IDispatch));
}

}  // namespace
