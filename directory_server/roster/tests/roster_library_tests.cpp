// What roster.dll carries, read from the file: its three type libraries through the platform's loader, and
// its identity resources, icon group, version block and export table byte by byte. The file may be another
// build's (ROSTER_DLL names it): what depends on the architecture is taken from the file's own headers.
#include <gtest/gtest.h>

#include <windows.h>
#include <oleauto.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bstr.h"
#include "com_ptr.h"
#include "environment.h"
#include "files.h"
#include "icon_group.h"
#include "lent_description.h"
#include "pe_file.h"
#include "published_identities.h"
#include "resource_file.h"
#include "roster_test_support.h"
#include "type_information.h"
#include "utf8.h"
#include "version_block.h"

namespace {

using test_support::NameOf;
using test_support::ReferencedType;

// The library file under test, named by ROSTER_DLL.
std::wstring RosterPath() { return test_support::Environment(L"ROSTER_DLL"); }

// Interfaces that derive from IDispatch are marked dispatchable by the loader itself, whatever the
// library says; the flags the library was built with are the rest.
constexpr WORD kWrittenFlags = static_cast<WORD>(~TYPEFLAG_FDISPATCHABLE);
// The loader reports that the library came from a file.
constexpr WORD kLoadedFromFile = LIBFLAG_FHASDISKIMAGE;
constexpr GUID kStandardAutomationLibrary = {0x00020430, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr GUID kNoIdentity = {};

// The library's file, read once for the facts that follow from its architecture.
const test_support::PeFile& RosterFile() {
  static const test_support::PeFile file(RosterPath());
  return file;
}

// The loader gives the functions' table offsets in slots of the reading process's pointers, whichever
// architecture the file was built for; so they are compared as slot numbers.
constexpr int kSlot = sizeof(void*);

// The size of a type's function table comes in the reader's slots where the loader works it out itself
// (a dispatch view), and as the file stores it, in the file's slots, for an interface (measured under
// Wine 8 with a 64-bit process reading a 32-bit library).
int TableSlotOf(TYPEKIND kind) {
  return kind == TKIND_INTERFACE ? static_cast<int>(RosterFile().pointer_size()) : kSlot;
}

ComPtr<ITypeLib> LoadLibraryResource(int resource) {
  ComPtr<ITypeLib> library;
  const std::wstring path = RosterPath() + L"\\" + std::to_wstring(resource);
  EXPECT_EQ(LoadTypeLibEx(path.c_str(), REGKIND_NONE, library.Receive()), S_OK) << test_support::Utf8(path);
  return library;
}

// The names GetNames gives for a member: the member's own, then its parameters'.
std::vector<std::wstring> NamesOf(ITypeInfo* info, MEMBERID member) {
  Bstr names[8];
  BSTR received[8] = {};
  UINT count = 0;
  EXPECT_EQ(info->GetNames(member, received, 8, &count), S_OK);
  std::vector<std::wstring> result;
  for (UINT index = 0; index < count; ++index) {
    names[index].Reset(received[index]);
    result.emplace_back(names[index].view());
  }
  return result;
}

struct TypeExpectation {
  const wchar_t* name;
  TYPEKIND kind;
  GUID id;
  WORD written_flags;
  WORD functions;
  WORD table_slots;  // the function table's size, cbSizeVft, in slots
};

void ExpectType(ITypeInfo* info, const TypeExpectation& expected) {
  SCOPED_TRACE(test_support::Utf8(expected.name));
  ASSERT_NE(info, nullptr);
  TypeAttr attributes;
  ASSERT_EQ(info->GetTypeAttr(attributes.Receive(info)), S_OK);
  EXPECT_EQ(NameOf(info), expected.name);
  EXPECT_EQ(attributes->typekind, expected.kind);
  EXPECT_EQ(attributes->guid, expected.id);
  EXPECT_EQ(attributes->wTypeFlags & kWrittenFlags, expected.written_flags);
  EXPECT_EQ(attributes->cFuncs, expected.functions);
  EXPECT_EQ(attributes->cVars, 0);
  const int slot = TableSlotOf(expected.kind);
  EXPECT_EQ(attributes->cbSizeVft % slot, 0) << attributes->cbSizeVft << " bytes";
  EXPECT_EQ(attributes->cbSizeVft / slot, expected.table_slots);
  EXPECT_EQ(attributes->wMajorVerNum, 1);
  EXPECT_EQ(attributes->wMinorVerNum, 0);
  EXPECT_EQ(attributes->lcid, 0x0409u);
}

struct LibraryExpectation {
  GUID id;
  const wchar_t* description;  // null for none
  const wchar_t* name = L"RosterLib";
};

void ExpectLibrary(ITypeLib* library, const LibraryExpectation& expected) {
  LibAttr attributes;
  ASSERT_EQ(library->GetLibAttr(attributes.Receive(library)), S_OK);
  EXPECT_EQ(attributes->guid, expected.id);
  EXPECT_EQ(attributes->lcid, 0x0409u);
  ASSERT_TRUE(RosterFile().valid());
  EXPECT_EQ(attributes->syskind, test_support::SystemKindOf(RosterFile().machine())) << "the file's own system";
  EXPECT_EQ(attributes->wMajorVerNum, 1);
  EXPECT_EQ(attributes->wMinorVerNum, 0);
  EXPECT_EQ(attributes->wLibFlags, kLoadedFromFile) << "no flags of its own";
  Bstr name;
  Bstr description;
  DWORD help_context = 1;
  Bstr help_file;
  ASSERT_EQ(library->GetDocumentation(-1, name.Receive(), description.Receive(), &help_context, help_file.Receive()),
            S_OK);
  EXPECT_EQ(name.view(), expected.name);
  if (expected.description) {
    EXPECT_EQ(description.view(), expected.description);
  } else {
    EXPECT_EQ(description.get(), nullptr);
  }
  EXPECT_EQ(help_context, 0u);
  EXPECT_EQ(help_file.get(), nullptr);
}

// The library a type's first implemented interface comes from, with its version.
void ExpectBaseFromStandardLibrary(ITypeInfo* info, const wchar_t* base_name) {
  ComPtr<ITypeInfo> base = ReferencedType(info, 0);
  ASSERT_TRUE(base);
  EXPECT_EQ(NameOf(base.get()), base_name);
  ComPtr<ITypeLib> container;
  UINT index = 0;
  ASSERT_EQ(base->GetContainingTypeLib(container.Receive(), &index), S_OK);
  LibAttr attributes;
  ASSERT_EQ(container->GetLibAttr(attributes.Receive(container.get())), S_OK);
  EXPECT_EQ(attributes->guid, kStandardAutomationLibrary);
  EXPECT_EQ(attributes->wMajorVerNum, 1);
  EXPECT_EQ(attributes->wMinorVerNum, 0);
}

TEST(PublicTypeLibrary, IsRosterLibWithItsDescriptionVersionAndLocale) {
  ComPtr<ITypeLib> library = LoadLibraryResource(1);
  ASSERT_TRUE(library);
  ExpectLibrary(library.get(), {roster_test::kLibraryId, L"Roster Server"});
  EXPECT_EQ(library->GetTypeInfoCount(), 2u);
  struct Kind {
    UINT index;
    TYPEKIND kind;
  };
  for (const Kind& expected : {Kind{0, TKIND_DISPATCH}, Kind{1, TKIND_COCLASS}}) {
    TYPEKIND kind = TKIND_MAX;
    EXPECT_EQ(library->GetTypeInfoType(expected.index, &kind), S_OK);
    EXPECT_EQ(kind, expected.kind) << "type " << expected.index;
  }
}

// What the build generated and the library carries are the identities clients already hold.
TEST(PublicTypeLibrary, KeepsTheIdentitiesUnderWhichRosterIsPublished) {
  ComPtr<ITypeLib> library = LoadLibraryResource(1);
  ASSERT_TRUE(library);
  LibAttr attributes;
  ASSERT_EQ(library->GetLibAttr(attributes.Receive(library.get())), S_OK);
  EXPECT_EQ(roster_test::Text(attributes->guid), roster_test::kPublishedLibraryId);
  for (const auto& [index, published] : {std::pair{1u, roster_test::kPublishedClassId},
                                         std::pair{0u, roster_test::kPublishedInterfaceId}}) {
    ComPtr<ITypeInfo> type;
    ASSERT_EQ(library->GetTypeInfo(index, type.Receive()), S_OK);
    TypeAttr type_attributes;
    ASSERT_EQ(type->GetTypeAttr(type_attributes.Receive(type.get())), S_OK);
    EXPECT_EQ(roster_test::Text(type_attributes->guid), published) << NameOf(type.get());
  }
  EXPECT_EQ(roster_test::Text(roster_test::kLibraryId), roster_test::kPublishedLibraryId);
  EXPECT_EQ(roster_test::Text(roster_test::kClassId), roster_test::kPublishedClassId);
  EXPECT_EQ(roster_test::Text(roster_test::kInterfaceId), roster_test::kPublishedInterfaceId);
}

TEST(PublicTypeLibrary, DescribesRosterAsCreatableWithDefaultInterfaceRosterAlone) {
  ComPtr<ITypeLib> library = LoadLibraryResource(1);
  ASSERT_TRUE(library);
  ComPtr<ITypeInfo> roster;
  ASSERT_EQ(library->GetTypeInfo(1, roster.Receive()), S_OK);
  ExpectType(roster.get(), {L"Roster", TKIND_COCLASS, roster_test::kClassId, TYPEFLAG_FCANCREATE, 0, 0});
  TypeAttr attributes;
  ASSERT_EQ(roster->GetTypeAttr(attributes.Receive(roster.get())), S_OK);
  ASSERT_EQ(attributes->cImplTypes, 1);
  INT flags = 0;
  EXPECT_EQ(roster->GetImplTypeFlags(0, &flags), S_OK);
  EXPECT_EQ(flags, IMPLTYPEFLAG_FDEFAULT);
  EXPECT_EQ(NameOf(ReferencedType(roster.get(), 0).get()), L"_Roster");
}

// _Roster's two views: the dispatch view lists all eight functions of the table, the interface view
// (the one calls go through) only its own, GetEntry.
TEST(PublicTypeLibrary, DescribesRosterAsAHiddenDualInterfaceFromTheStandardIDispatch) {
  ComPtr<ITypeLib> library = LoadLibraryResource(1);
  ASSERT_TRUE(library);
  ComPtr<ITypeInfo> dispatch;
  ASSERT_EQ(library->GetTypeInfo(0, dispatch.Receive()), S_OK);
  constexpr WORD kHiddenDual = TYPEFLAG_FHIDDEN | TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE;
  ExpectType(dispatch.get(), {L"_Roster", TKIND_DISPATCH, roster_test::kInterfaceId, kHiddenDual, 8, 7});
  ComPtr<ITypeInfo> interface_view = ReferencedType(dispatch.get(), -1);
  ExpectType(interface_view.get(),
             {L"_Roster", TKIND_INTERFACE, roster_test::kInterfaceId, kHiddenDual | TYPEFLAG_FOLEAUTOMATION, 1, 8});
  ExpectBaseFromStandardLibrary(interface_view.get(), L"IDispatch");
  ExpectBaseFromStandardLibrary(dispatch.get(), L"IDispatch");
}

struct ParameterExpectation {
  VARTYPE pointed_type;  // every parameter is passed by reference
  USHORT flags;
};

void ExpectGetEntry(ITypeInfo* info, UINT index, FUNCKIND kind) {
  FuncDesc function;
  ASSERT_EQ(info->GetFuncDesc(index, function.Receive(info)), S_OK);
  EXPECT_EQ(function->memid, roster_test::kGetEntryId);
  EXPECT_EQ(function->invkind, INVOKE_FUNC);
  EXPECT_EQ(function->funckind, kind);
  EXPECT_EQ(function->callconv, CC_STDCALL);
  EXPECT_EQ(function->oVft, 7 * kSlot) << "the eighth entry of the function table";
  EXPECT_EQ(function->cParamsOpt, 0);
  EXPECT_EQ(function->wFuncFlags, 0);
  // The parameters and the names that go with them: the result has none.
  EXPECT_EQ(NamesOf(info, function->memid), (std::vector<std::wstring>{L"GetEntry", L"nam", L"num"}));
  Bstr help_string;
  DWORD help_context = 1;
  ASSERT_EQ(info->GetDocumentation(function->memid, nullptr, help_string.Receive(), &help_context, nullptr), S_OK);
  EXPECT_EQ(help_string.get(), nullptr);
  EXPECT_EQ(help_context, 0u);
  std::vector<ParameterExpectation> parameters = {{VT_BSTR, PARAMFLAG_FIN | PARAMFLAG_FOUT},
                                                  {VT_BSTR, PARAMFLAG_FIN | PARAMFLAG_FOUT}};
  if (kind == FUNC_DISPATCH) {
    // Seen through IDispatch the result is the call's value, not a parameter.
    EXPECT_EQ(function->elemdescFunc.tdesc.vt, VT_BOOL);
  } else {
    EXPECT_EQ(function->elemdescFunc.tdesc.vt, VT_HRESULT);
    parameters.push_back({VT_BOOL, PARAMFLAG_FOUT | PARAMFLAG_FRETVAL});
  }
  ASSERT_EQ(function->cParams, static_cast<SHORT>(parameters.size()));
  for (size_t position = 0; position < parameters.size(); ++position) {
    SCOPED_TRACE(testing::Message() << "parameter " << position);
    const ELEMDESC& parameter = function->lprgelemdescParam[position];
    ASSERT_EQ(parameter.tdesc.vt, VT_PTR);
    EXPECT_EQ(parameter.tdesc.lptdesc->vt, parameters[position].pointed_type);
    EXPECT_EQ(parameter.paramdesc.wParamFlags, parameters[position].flags);
  }
}

TEST(PublicTypeLibrary, GivesGetEntryItsDispatchIdentityTableSlotAndParameters) {
  ComPtr<ITypeLib> library = LoadLibraryResource(1);
  ASSERT_TRUE(library);
  ComPtr<ITypeInfo> dispatch;
  ASSERT_EQ(library->GetTypeInfoOfGuid(roster_test::kInterfaceId, dispatch.Receive()), S_OK);
  {
    SCOPED_TRACE("dispatch view");
    ExpectGetEntry(dispatch.get(), 7, FUNC_DISPATCH);
  }
  {
    SCOPED_TRACE("interface view");
    ExpectGetEntry(ReferencedType(dispatch.get(), -1).get(), 0, FUNC_PUREVIRTUAL);
  }
  // The seven before it are IUnknown's and IDispatch's, in their order.
  const wchar_t* inherited[] = {L"QueryInterface", L"AddRef", L"Release", L"GetTypeInfoCount",
                                L"GetTypeInfo", L"GetIDsOfNames", L"Invoke"};
  for (UINT index = 0; index < 7; ++index) {
    FuncDesc function;
    ASSERT_EQ(dispatch->GetFuncDesc(index, function.Receive(dispatch.get())), S_OK);
    EXPECT_EQ(NameOf(dispatch.get(), function->memid), inherited[index]);
    EXPECT_EQ(function->oVft, static_cast<SHORT>(kSlot * index));
  }
}

struct PropertyExpectation {
  const wchar_t* name;
  MEMBERID id;
  VARTYPE type;
};

TEST(PrivateTypeLibrary, IsAnUnregisteredRosterLibWithTheDialogsThreeReadOnlyProperties) {
  ComPtr<ITypeLib> library = LoadLibraryResource(2);
  ASSERT_TRUE(library);
  ExpectLibrary(library.get(), {kNoIdentity, nullptr});
  ASSERT_EQ(library->GetTypeInfoCount(), 1u);
  ComPtr<ITypeInfo> dispatch;
  ASSERT_EQ(library->GetTypeInfo(0, dispatch.Receive()), S_OK);
  constexpr WORD kDual = TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE;
  ExpectType(dispatch.get(), {L"Form1", TKIND_DISPATCH, roster_test::kDialogInterfaceId, kDual, 10, 7});
  ComPtr<ITypeInfo> interface_view = ReferencedType(dispatch.get(), -1);
  ExpectType(interface_view.get(), {L"Form1", TKIND_INTERFACE, roster_test::kDialogInterfaceId,
                                    kDual | TYPEFLAG_FOLEAUTOMATION, 3, 10});
  ExpectBaseFromStandardLibrary(interface_view.get(), L"IDispatch");

  const PropertyExpectation properties[] = {
      {L"Result", 0x680306AC, VT_BOOL}, {L"Result_Name", 0x680306B0, VT_BSTR}, {L"Result_Num", 0x680306B4, VT_BSTR}};
  for (UINT index = 0; index < 3; ++index) {
    const PropertyExpectation& expected = properties[index];
    SCOPED_TRACE(test_support::Utf8(expected.name));
    FuncDesc function;
    ASSERT_EQ(dispatch->GetFuncDesc(7 + index, function.Receive(dispatch.get())), S_OK);
    EXPECT_EQ(NameOf(dispatch.get(), function->memid), expected.name);
    EXPECT_EQ(function->memid, expected.id);
    EXPECT_EQ(function->invkind, INVOKE_PROPERTYGET) << "read-only: a property get and nothing else";
    EXPECT_EQ(function->cParams, 0);
    EXPECT_EQ(function->elemdescFunc.tdesc.vt, expected.type);
    EXPECT_EQ(function->oVft, static_cast<SHORT>(kSlot * (7 + index)));
  }
}

// A member as scripts reach it by name: its dispatch identity and how it is called, and the names of its
// parameters.
struct MemberExpectation {
  const wchar_t* name;
  MEMBERID id;
  INVOKEKIND kind;
  std::vector<std::wstring> names;
  WORD function_flags = 0;
};

void ExpectMembers(ITypeInfo* dispatch, const std::vector<MemberExpectation>& members) {
  TypeAttr attributes;
  ASSERT_EQ(dispatch->GetTypeAttr(attributes.Receive(dispatch)), S_OK);
  // IUnknown's three and IDispatch's four come first.
  ASSERT_EQ(attributes->cFuncs, 7 + members.size());
  for (const MemberExpectation& expected : members) {
    SCOPED_TRACE(test_support::Utf8(expected.name));
    LPOLESTR name = const_cast<LPOLESTR>(expected.name);
    MEMBERID id = MEMBERID_NIL;
    ASSERT_EQ(dispatch->GetIDsOfNames(&name, 1, &id), S_OK);
    EXPECT_EQ(id, expected.id);
    EXPECT_EQ(NamesOf(dispatch, id), expected.names);
    bool found = false;
    for (UINT index = 7; index < attributes->cFuncs; ++index) {
      FuncDesc function;
      ASSERT_EQ(dispatch->GetFuncDesc(index, function.Receive(dispatch)), S_OK);
      if (function->memid != id) continue;
      found = true;
      EXPECT_EQ(function->invkind, expected.kind);
      EXPECT_EQ(function->wFuncFlags, expected.function_flags);
    }
    EXPECT_TRUE(found);
  }
}

// The directory's library stands beside RosterLib under identities of its own. Scripts hold its class's
// members by name; For Each and JScript's Enumerator find the entries through _NewEnum's identity, and
// directory(0) reaches Item as the default member.
TEST(DirectoryTypeLibrary, DescribesTheDirectoryClassAndTheMembersThatScriptsCallByName) {
  ComPtr<ITypeLib> library = LoadLibraryResource(3);
  ASSERT_TRUE(library);
  ExpectLibrary(library.get(), {roster_test::kDirectoryLibraryId, L"Roster Directory", L"RosterDirectoryLib"});
  ASSERT_EQ(library->GetTypeInfoCount(), 3u);

  ComPtr<ITypeInfo> directory;
  ASSERT_EQ(library->GetTypeInfoOfGuid(roster_test::kDirectoryClassId, directory.Receive()), S_OK);
  ExpectType(directory.get(), {L"Directory", TKIND_COCLASS, roster_test::kDirectoryClassId, TYPEFLAG_FCANCREATE, 0, 0});
  INT flags = 0;
  EXPECT_EQ(directory->GetImplTypeFlags(0, &flags), S_OK);
  EXPECT_EQ(flags, IMPLTYPEFLAG_FDEFAULT);

  constexpr WORD kDual = TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE;
  const ComPtr<ITypeInfo> dispatch = ReferencedType(directory.get(), 0);
  ExpectType(dispatch.get(), {L"IDirectory", TKIND_DISPATCH, roster_test::kDirectoryInterfaceId, kDual, 13, 7});
  ExpectType(ReferencedType(dispatch.get(), -1).get(), {L"IDirectory", TKIND_INTERFACE, roster_test::kDirectoryInterfaceId,
                                                        kDual | TYPEFLAG_FOLEAUTOMATION, 6, 13});
  ExpectMembers(dispatch.get(), {
                                    {L"Choose", 1, INVOKE_FUNC, {L"Choose"}},
                                    {L"Count", 2, INVOKE_PROPERTYGET, {L"Count"}},
                                    {L"Item", DISPID_VALUE, INVOKE_PROPERTYGET, {L"Item", L"index"}},
                                    {L"_NewEnum", DISPID_NEWENUM, INVOKE_PROPERTYGET, {L"_NewEnum"},
                                     FUNCFLAG_FRESTRICTED | FUNCFLAG_FHIDDEN},
                                    // A type library keeps one spelling of a name, the first it meets:
                                    // the entry's properties give theirs to these parameters.
                                    {L"Find", 3, INVOKE_FUNC, {L"Find", L"Name"}},
                                    {L"Add", 4, INVOKE_FUNC, {L"Add", L"Name", L"Number"}},
                                });

  ComPtr<ITypeInfo> entry;
  ASSERT_EQ(library->GetTypeInfoOfGuid(roster_test::kEntryInterfaceId, entry.Receive()), S_OK);
  ExpectType(entry.get(), {L"IDirectoryEntry", TKIND_DISPATCH, roster_test::kEntryInterfaceId, kDual, 9, 7});
  ExpectMembers(entry.get(), {{L"Name", 1, INVOKE_PROPERTYGET, {L"Name"}},
                              {L"Number", 2, INVOKE_PROPERTYGET, {L"Number"}}});
}

// --- Resources, read from the file as data ---

class RosterResources : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(file_) << "roster.dll cannot be loaded as data"; }
  std::vector<BYTE> Data(LPCWSTR type, LPCWSTR name) const { return file_.Data(type, name); }

  const test_support::ResourceFile file_{RosterPath()};
};

std::vector<BYTE> IdentityResource(const GUID& id) {
  std::vector<BYTE> bytes = {16, 0, 0, 0};
  const auto* stored = reinterpret_cast<const BYTE*>(&id);
  bytes.insert(bytes.end(), stored, stored + sizeof id);
  return bytes;
}

TEST_F(RosterResources, HoldTheTwoInterfaceIdentitiesWithTheirLength) {
  EXPECT_EQ(Data(L"_IID_ROSTER", MAKEINTRESOURCEW(1)), IdentityResource(roster_test::kInterfaceId));
  EXPECT_EQ(Data(L"_IID_FORM1", MAKEINTRESOURCEW(1)), IdentityResource(roster_test::kDialogInterfaceId));
}

// Read through the platform's loader, which takes either layout of the file format: the public library
// as number 1 and the private one, without an identity, as number 2.
TEST_F(RosterResources, HoldBothTypeLibrariesAsTypelibOneAndTwo) {
  const GUID identities[] = {roster_test::kLibraryId, kNoIdentity};
  for (int number : {1, 2}) {
    SCOPED_TRACE(testing::Message() << "TYPELIB " << number);
    EXPECT_FALSE(Data(L"TYPELIB", MAKEINTRESOURCEW(number)).empty());
    ComPtr<ITypeLib> library = LoadLibraryResource(number);
    ASSERT_TRUE(library);
    LibAttr attributes;
    ASSERT_EQ(library->GetLibAttr(attributes.Receive(library.get())), S_OK);
    EXPECT_EQ(attributes->guid, identities[number - 1]);
    Bstr name;
    ASSERT_EQ(library->GetDocumentation(-1, name.Receive(), nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(name.view(), L"RosterLib");
  }
}

// The icon group is the shared .ico file's: the same images in the same order, each byte for byte.
TEST_F(RosterResources, CarryTheSharedTelephoneIconAsGroupOneWithItsThreeImages) {
  const std::wstring icon_path = test_support::Environment(L"TELEPHONE_ICON");
  const std::optional<std::string> icon_file = test_support::ReadBytes(icon_path);
  ASSERT_TRUE(icon_file) << test_support::Utf8(icon_path);
  const test_support::IconDirectory group = test_support::ReadIconGroup(Data(RT_GROUP_ICON, MAKEINTRESOURCEW(1)));
  EXPECT_EQ(group.type, 1) << "an icon group";
  ASSERT_EQ(group.entries.size(), 3u);
  struct Image {
    BYTE width, height, colours;
    WORD bits;
  };
  const Image expected[] = {{32, 32, 2, 1}, {32, 32, 16, 4}, {16, 16, 16, 4}};
  for (size_t index = 0; index < group.entries.size(); ++index) {
    SCOPED_TRACE(testing::Message() << "image " << index);
    EXPECT_EQ(group.entries[index].width, expected[index].width);
    EXPECT_EQ(group.entries[index].height, expected[index].height);
    EXPECT_EQ(group.entries[index].colours, expected[index].colours);
    EXPECT_EQ(group.entries[index].bits, expected[index].bits);
  }
  test_support::ExpectIconGroupIsIconFile(file_, 1, *icon_file);
}

TEST_F(RosterResources, HoldTheVersionBlockWithSelfRegistrationAnnounced) {
  const std::vector<BYTE> block = Data(RT_VERSION, MAKEINTRESOURCEW(VS_VERSION_INFO));
  ASSERT_FALSE(block.empty());
  const test_support::VersionBlock version(block);
  EXPECT_EQ(version.faults(), std::vector<std::string>{}) << "every length adds up";
  EXPECT_EQ(version.length(), block.size());
  const test_support::VersionNode& root = version.root();
  EXPECT_EQ(root.key, L"VS_VERSION_INFO");
  ASSERT_EQ(root.bytes.size(), sizeof(VS_FIXEDFILEINFO));
  const VS_FIXEDFILEINFO fixed = *version.Fixed();
  const test_support::ProductVersion product = test_support::BuildsProductVersion();
  test_support::ExpectFixedVersion(fixed, {product.Fields(), 0, 0, VFT_DLL});
  EXPECT_EQ(fixed.dwFileFlags, 0u) << "no flags, valid or not";

  ASSERT_EQ(root.children.size(), 2u);
  const test_support::VersionNode& strings = root.children[0];
  EXPECT_EQ(strings.key, L"StringFileInfo");
  ASSERT_EQ(strings.children.size(), 1u);
  EXPECT_EQ(strings.children[0].key, L"040904B0");
  const std::vector<std::pair<std::wstring, std::wstring>> expected = {
      {L"CompanyName", L"Telephony and Helix"}, {L"ProductName", L"roster"},
      {L"FileVersion", product.Text()},        {L"ProductVersion", product.Text()},
      {L"InternalName", L"roster"},            {L"OriginalFilename", L"roster.dll"},
      {L"OLESelfRegister", L""}};
  std::vector<std::pair<std::wstring, std::wstring>> found;
  for (const test_support::VersionNode& value : strings.children[0].children) {
    EXPECT_TRUE(value.text) << test_support::Utf8(value.key);
    found.emplace_back(value.key, value.text_value);
  }
  EXPECT_EQ(found, expected);

  const test_support::VersionNode& variables = root.children[1];
  EXPECT_EQ(variables.key, L"VarFileInfo");
  ASSERT_EQ(variables.children.size(), 1u);
  EXPECT_EQ(variables.children[0].key, L"Translation");
  EXPECT_EQ(variables.children[0].bytes, (std::vector<BYTE>{0x09, 0x04, 0xB0, 0x04})) << "0x0409, code page 1200";
}

// The dialog that runs in roster.dll reads its texts from roster.dll's own string table: each text of the
// dialog's stands there word for word under its own number. This program is built with the dialog's
// texts alone.
TEST_F(RosterResources, CarryEveryTextOfTheDialogUnderItsOwnNumber) {
  wchar_t program[MAX_PATH];
  ASSERT_NE(GetModuleFileNameW(nullptr, program, MAX_PATH), 0u);
  const std::map<UINT, std::wstring> dialog = test_support::ResourceFile(program).Texts();
  ASSERT_FALSE(dialog.empty()) << "this program carries no texts of the dialog";
  const std::map<UINT, std::wstring> carried = file_.Texts();
  for (const auto& [id, text] : dialog) {
    const auto found = carried.find(id);
    EXPECT_TRUE(found != carried.end() && found->second == text) << id << ": " << test_support::Utf8(text);
  }
  for (const std::wstring fixed : {L"Telephone Book", L"roster", L"Entry modified. OK to discard?"}) {
    EXPECT_TRUE(std::any_of(carried.begin(), carried.end(), [&](const auto& text) { return text.second == fixed; }))
        << test_support::Utf8(fixed);
  }
}

// --- The export table, read from the file's own headers ---

TEST(RosterExports, AreTheFourEntryPointsByNameNumberedAlphabeticallyFromOne) {
  const test_support::PeFile& file = RosterFile();
  ASSERT_TRUE(file.valid()) << "no PE headers in roster.dll";
  EXPECT_TRUE(file.library());
  const std::optional<test_support::PeExports> exports = file.Exports();
  ASSERT_TRUE(exports);
  // The module's name as the loader knows it; the linker adds the file's extension.
  EXPECT_STRCASEEQ(exports->module_name.c_str(), "roster.dll");
  EXPECT_EQ(exports->base, 1u);
  EXPECT_EQ(exports->functions, 4u);
  const std::vector<test_support::PeExport> expected = {
      {"DllCanUnloadNow", 1}, {"DllGetClassObject", 2}, {"DllRegisterServer", 3}, {"DllUnregisterServer", 4}};
  EXPECT_EQ(exports->named, expected);
}

}  // namespace
