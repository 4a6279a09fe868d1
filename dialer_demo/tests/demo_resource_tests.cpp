// The resources of the built demo.exe, read from the file: the version block, the window's private
// type library and the identity resource of its Form1 interface. The file may be another build's
// (DEMO_EXE names it): its system is taken from its own headers.
#include <gtest/gtest.h>

#include <windows.h>
#include <oleauto.h>

#include <cstring>
#include <string>
#include <vector>

#include "bstr.h"
#include "com_apartment.h"
#include "com_ptr.h"
#include "demo_form_idl.h"
#include "environment.h"
#include "pe_file.h"

namespace {

// The identity of the window's interface as demo_form.idl writes it.
const GUID& kForm1 = IID_Form1;

using test_support::Environment;

std::wstring DemoPath() { return Environment(L"DEMO_EXE"); }

std::vector<BYTE> FileBytes(const std::wstring& path) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::vector<BYTE> bytes(GetFileSize(file, nullptr));
  DWORD read = 0;
  ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
  CloseHandle(file);
  bytes.resize(read);
  return bytes;
}

template <typename Value>
Value At(const std::vector<BYTE>& bytes, size_t offset) {
  Value value{};
  if (offset + sizeof value <= bytes.size()) std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

std::vector<BYTE> ResourceBytes(HMODULE module, LPCWSTR type, LPCWSTR name) {
  HRSRC found = FindResourceW(module, name, type);
  if (!found) return {};
  const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
  return {data, data + SizeofResource(module, found)};
}

class DemoResources : public testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryExW(DemoPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module_, nullptr) << "demo.exe cannot be loaded as data";
  }
  void TearDown() override {
    if (module_) FreeLibrary(module_);
  }
  HMODULE module_ = nullptr;
};

TEST_F(DemoResources, TheVersionBlockDescribesTheApplicationWithoutSelfRegistration) {
  const std::wstring path = DemoPath();
  DWORD ignored = 0;
  std::vector<BYTE> block(GetFileVersionInfoSizeW(path.c_str(), &ignored));
  ASSERT_FALSE(block.empty());
  ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(block.size()), block.data()));
  auto query = [&](const std::wstring& key, UINT& length) {
    void* value = nullptr;
    length = 0;
    return VerQueryValueW(block.data(), key.c_str(), &value, &length) ? value : nullptr;
  };
  UINT length = 0;
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(query(L"\\", length));
  ASSERT_NE(fixed, nullptr);
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0u);
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0u);
  EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0u);
  EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS__WINDOWS32));
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

  const auto* translation = static_cast<const WORD*>(query(L"\\VarFileInfo\\Translation", length));
  ASSERT_NE(translation, nullptr);
  ASSERT_EQ(length, 4u);
  EXPECT_EQ(translation[0], 0x0409);
  EXPECT_EQ(translation[1], 1200);

  const std::pair<const wchar_t*, const wchar_t*> strings[] = {
      {L"ProductName", L"demo"},       {L"FileVersion", L"1.00"},
      {L"ProductVersion", L"1.00"},    {L"InternalName", L"demo"},
      {L"OriginalFilename", L"demo.exe"}};
  for (const auto& [key, expected] : strings) {
    const auto* value = static_cast<const wchar_t*>(query(L"\\StringFileInfo\\040904B0\\" + std::wstring(key), length));
    ASSERT_NE(value, nullptr) << std::string(key, key + wcslen(key));
    EXPECT_STREQ(value, expected);
  }
  const auto* company = static_cast<const wchar_t*>(query(L"\\StringFileInfo\\040904B0\\CompanyName", length));
  ASSERT_NE(company, nullptr);
  EXPECT_GT(wcslen(company), 0u) << "the maker's name";
  EXPECT_EQ(query(L"\\StringFileInfo\\040904B0\\OLESelfRegister", length), nullptr)
      << "a program does not announce self-registration";
}

// An .ico file and an icon group describe each image in the same 14 leading bytes; the file then
// gives the image's offset, the group its resource number.
TEST_F(DemoResources, IconGroup1IsTheSharedTelephoneIconImageForImage) {
  const std::vector<BYTE> file = FileBytes(Environment(L"TELEPHONE_ICON"));
  const std::vector<BYTE> group = ResourceBytes(module_, RT_GROUP_ICON, MAKEINTRESOURCEW(1));
  ASSERT_GE(file.size(), 6u);
  ASSERT_GE(group.size(), 6u);
  const WORD images = At<WORD>(file, 4);
  EXPECT_EQ(images, 3) << "32 x 32 in two and in sixteen colours, 16 x 16 in sixteen";
  ASSERT_EQ(std::vector<BYTE>(group.begin(), group.begin() + 6), std::vector<BYTE>(file.begin(), file.begin() + 6));
  ASSERT_EQ(group.size(), 6u + 14u * images);
  ASSERT_GE(file.size(), 6u + 16u * images);
  // No SCOPED_TRACE in a test this short: GoogleTest starts a thread for it, and Wine 8 can crash when
  // a process ends while a thread of its is still starting.
  for (WORD image = 0; image < images; ++image) {
    const size_t in_file = 6 + 16 * image;
    const size_t in_group = 6 + 14 * image;
    EXPECT_EQ(std::vector<BYTE>(group.begin() + in_group, group.begin() + in_group + 12),
              std::vector<BYTE>(file.begin() + in_file, file.begin() + in_file + 12))
        << "image " << image;
    const DWORD size = At<DWORD>(file, in_file + 8);
    const DWORD offset = At<DWORD>(file, in_file + 12);
    ASSERT_LE(offset + size, file.size()) << "image " << image;
    EXPECT_EQ(ResourceBytes(module_, RT_ICON, MAKEINTRESOURCEW(At<WORD>(group, in_group + 12))),
              std::vector<BYTE>(file.begin() + offset, file.begin() + offset + size))
        << "image " << image;
  }
}

TEST_F(DemoResources, TheIdentityResourceOfForm1IsItsLengthAndItsStoredBytes) {
  const std::vector<BYTE> data = ResourceBytes(module_, L"_IID_FORM1", MAKEINTRESOURCEW(1));
  ASSERT_EQ(data.size(), 20u);
  DWORD length = 0;
  std::memcpy(&length, data.data(), 4);
  EXPECT_EQ(length, 16u);
  GUID stored;
  std::memcpy(&stored, data.data() + 4, 16);
  EXPECT_TRUE(IsEqualGUID(stored, kForm1));
}

TEST_F(DemoResources, ThePrivateTypeLibraryHoldsOnlyTheMemberlessDualForm1) {
  EXPECT_TRUE(ResourceBytes(module_, L"TYPELIB", MAKEINTRESOURCEW(1)).empty()) << "only number 2 is carried";
  const test_support::PeFile file(DemoPath());
  ASSERT_TRUE(file.valid());
  ComApartment apartment(COINIT_APARTMENTTHREADED);
  ComPtr<ITypeLib> library;
  ASSERT_EQ(LoadTypeLibEx((DemoPath() + L"\\2").c_str(), REGKIND_NONE, library.Receive()), S_OK);

  TLIBATTR* attributes = nullptr;
  ASSERT_EQ(library->GetLibAttr(&attributes), S_OK);
  EXPECT_TRUE(IsEqualGUID(attributes->guid, GUID_NULL));
  EXPECT_EQ(attributes->wMajorVerNum, 1);
  EXPECT_EQ(attributes->wMinorVerNum, 0);
  EXPECT_EQ(attributes->lcid, 0x0409u);
  EXPECT_EQ(attributes->syskind, test_support::SystemKindOf(file.machine())) << "the file's own system";
  library->ReleaseTLibAttr(attributes);
  ASSERT_EQ(library->GetTypeInfoCount(), 1u);

  ComPtr<ITypeInfo> dispatch_view;
  ASSERT_EQ(library->GetTypeInfoOfGuid(kForm1, dispatch_view.Receive()), S_OK);
  Bstr name;
  ASSERT_EQ(dispatch_view->GetDocumentation(MEMBERID_NIL, name.InOut(), nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(name.view(), L"Form1");
  HREFTYPE interface_reference = 0;
  ASSERT_EQ(dispatch_view->GetRefTypeOfImplType(-1, &interface_reference), S_OK) << "a dual interface";
  ComPtr<ITypeInfo> interface_view;
  ASSERT_EQ(dispatch_view->GetRefTypeInfo(interface_reference, interface_view.Receive()), S_OK);

  TYPEATTR* type = nullptr;
  ASSERT_EQ(interface_view->GetTypeAttr(&type), S_OK);
  EXPECT_EQ(type->typekind, TKIND_INTERFACE);
  EXPECT_TRUE(IsEqualGUID(type->guid, kForm1));
  EXPECT_EQ(type->wMajorVerNum, 1);
  EXPECT_EQ(type->wMinorVerNum, 0);
  // Dual, non-extensible and automation-compatible, not hidden; being dispatchable follows from IDispatch.
  EXPECT_EQ(type->wTypeFlags & ~TYPEFLAG_FDISPATCHABLE,
            TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FOLEAUTOMATION);
  EXPECT_EQ(type->cFuncs, 0) << "no members of its own";
  EXPECT_EQ(type->cImplTypes, 1);
  interface_view->ReleaseTypeAttr(type);

  HREFTYPE base_reference = 0;
  ASSERT_EQ(interface_view->GetRefTypeOfImplType(0, &base_reference), S_OK);
  ComPtr<ITypeInfo> base;
  ASSERT_EQ(interface_view->GetRefTypeInfo(base_reference, base.Receive()), S_OK);
  TYPEATTR* base_type = nullptr;
  ASSERT_EQ(base->GetTypeAttr(&base_type), S_OK);
  EXPECT_TRUE(IsEqualGUID(base_type->guid, IID_IDispatch));
  base->ReleaseTypeAttr(base_type);
}

}  // namespace
