// The demo as its package ships it: demo-portable-<architecture>.zip unpacked into a fresh folder of a
// prefix where nothing of roster is registered. The manifest in its demo.exe read back against the type
// libraries of the roster.dll beside it, the road of a Place Call click from another current folder to the
// recording ringer.dll, and the roster.dll the demo maps while another copy is registered for the machine.
#include <gtest/gtest.h>

#include <windows.h>
#include <oleauto.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "application_manifest.h"
#include "bstr.h"
#include "com_apartment.h"
#include "com_ptr.h"
#include "demo_run.h"
#include "directory_setting_owner.h"
#include "directory_test_files.h"
#include "environment.h"
#include "files.h"
#include "lent_description.h"
#include "registry_values.h"
#include "roster_test_support.h"
#include "scope_guard.h"
#include "telephone_book_window.h"
#include "type_information.h"
#include "utf8.h"
#include "variant.h"
#include "wait.h"

namespace demo_test {
namespace {

using directory_test::DirectorySetting;
using test_support::Manifest;
using test_support::ManifestElement;
using directory_test::EntryLine;
using roster_test::DialogWindow;
using roster_test::Text;
using test_support::Environment;
using test_support::NameOf;
using test_support::ReferencedType;
using test_support::Utf8;
using test_support::WaitUntil;

// The platform's marshaler of automation interfaces, which works from the registered type library.
constexpr CLSID kAutomationMarshaler = {0x00020424, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// Code page 1252 bytes of a name and the same name as the dialog shows it.
constexpr char kZoe[] = "Zo\xE9 \xDCnal";
constexpr wchar_t kZoeWide[] = L"Zo\u00e9 \u00dcnal";

// An identity as written in the manifest, in the platform's own spelling; the text itself when it is
// no identity at all, and nothing when it is absent.
std::optional<std::wstring> Identity(const std::optional<std::wstring>& written) {
  GUID id{};
  if (!written || FAILED(IIDFromString(written->c_str(), &id))) return written;
  return Text(id);
}

std::wstring Lower(std::wstring text) {
  CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

// --- The type libraries of the packaged roster.dll, through the platform's loader ---

struct InterfaceIdentities {
  std::wstring name;
  std::wstring id;
  // Its flags as an interface (the dual one's function-table view).
  WORD flags = 0;
};

struct LibraryIdentities {
  std::wstring library_name;
  std::wstring library_id;
  std::wstring version;
  std::wstring class_name;
  std::wstring class_id;
  // Every interface of the library, the class's default among them.
  std::vector<InterfaceIdentities> interfaces;
};

// The one creatable class of the library, or none.
ComPtr<ITypeInfo> TheClass(ITypeLib* library) {
  ComPtr<ITypeInfo> found;
  for (UINT index = 0; index < library->GetTypeInfoCount(); ++index) {
    TYPEKIND kind{};
    if (SUCCEEDED(library->GetTypeInfoType(index, &kind)) && kind == TKIND_COCLASS) {
      EXPECT_FALSE(found) << "more than one class";
      EXPECT_EQ(library->GetTypeInfo(index, found.Receive()), S_OK);
    }
  }
  return found;
}

// A dual interface's dispatch view leads to its function-table view through the index -1.
std::optional<InterfaceIdentities> ReadInterface(ITypeInfo* dispatch) {
  const ComPtr<ITypeInfo> interface_view = ReferencedType(dispatch, -1);
  TypeAttr attributes;
  if (!interface_view || interface_view->GetTypeAttr(attributes.Receive(interface_view.get())) != S_OK) {
    ADD_FAILURE() << "no interface view of " << Utf8(NameOf(dispatch));
    return std::nullopt;
  }
  return InterfaceIdentities{NameOf(interface_view.get()), Text(attributes->guid), attributes->wTypeFlags};
}

// The type library at `library_file` (a file, or a file, a backslash and a resource number).
std::optional<LibraryIdentities> ReadTypeLibrary(const std::wstring& library_file) {
  ComPtr<ITypeLib> library;
  const HRESULT loaded = LoadTypeLibEx(library_file.c_str(), REGKIND_NONE, library.Receive());
  if (FAILED(loaded)) {
    ADD_FAILURE() << "no type library in " << Utf8(library_file) << ": 0x" << std::hex << loaded;
    return std::nullopt;
  }
  LibraryIdentities identities;
  Bstr library_name;
  LibAttr library_attributes;
  if (library->GetDocumentation(-1, library_name.Receive(), nullptr, nullptr, nullptr) != S_OK ||
      library->GetLibAttr(library_attributes.Receive(library.get())) != S_OK) {
    ADD_FAILURE() << "the library gives no name or attributes";
    return std::nullopt;
  }
  identities.library_name = library_name.view();
  identities.library_id = Text(library_attributes->guid);
  identities.version = std::to_wstring(library_attributes->wMajorVerNum) + L"." +
                       std::to_wstring(library_attributes->wMinorVerNum);

  const ComPtr<ITypeInfo> coclass = TheClass(library.get());
  TypeAttr class_attributes;
  if (!coclass || coclass->GetTypeAttr(class_attributes.Receive(coclass.get())) != S_OK) {
    ADD_FAILURE() << "no class in the library";
    return std::nullopt;
  }
  identities.class_name = NameOf(coclass.get());
  identities.class_id = Text(class_attributes->guid);
  EXPECT_EQ(class_attributes->cImplTypes, 1) << "the class implements its default interface and nothing else";
  INT flags = 0;
  EXPECT_EQ(coclass->GetImplTypeFlags(0, &flags), S_OK);
  EXPECT_TRUE(flags & IMPLTYPEFLAG_FDEFAULT);

  for (UINT index = 0; index < library->GetTypeInfoCount(); ++index) {
    TYPEKIND kind{};
    ComPtr<ITypeInfo> dispatch;
    if (FAILED(library->GetTypeInfoType(index, &kind)) || kind != TKIND_DISPATCH ||
        library->GetTypeInfo(index, dispatch.Receive()) != S_OK) {
      continue;
    }
    const std::optional<InterfaceIdentities> interface_identities = ReadInterface(dispatch.get());
    if (!interface_identities) return std::nullopt;
    identities.interfaces.push_back(*interface_identities);
  }
  return identities;
}

// An identity attribute of a manifest's element, in the platform's own spelling.
std::optional<std::wstring> IdentityAttribute(const ManifestElement& element, const wchar_t* name) {
  return Identity(element.Attribute(name));
}

// Where roster's registration stands under the classes root: a folder and a key in it.
struct RegistryPlace {
  std::wstring folder;
  std::wstring key;
};

// The places of one library's class, whose programmatic identifier stands under the component's name.
std::vector<RegistryPlace> RegistrationPlaces(const LibraryIdentities& library, const std::wstring& component) {
  std::vector<RegistryPlace> places = {
      {L"CLSID", library.class_id}, {L"TypeLib", library.library_id}, {L"", component + L"." + library.class_name}};
  for (const InterfaceIdentities& interface_identities : library.interfaces) {
    places.push_back({L"Interface", interface_identities.id});
  }
  return places;
}

// roster.dll's two published libraries: Roster's, whose name is the component's, and Directory's.
struct RosterLibraries {
  LibraryIdentities roster;
  LibraryIdentities directory;
};

std::optional<RosterLibraries> ReadRosterLibraries(const std::wstring& roster_file) {
  const std::optional<LibraryIdentities> roster = ReadTypeLibrary(roster_file);
  const std::optional<LibraryIdentities> directory = ReadTypeLibrary(roster_file + L"\\3");
  if (!roster || !directory) return std::nullopt;
  return RosterLibraries{*roster, *directory};
}

std::vector<RegistryPlace> RegistrationPlaces(const RosterLibraries& libraries) {
  std::vector<RegistryPlace> places = RegistrationPlaces(libraries.roster, libraries.roster.library_name);
  for (RegistryPlace& place : RegistrationPlaces(libraries.directory, libraries.roster.library_name)) {
    places.push_back(std::move(place));
  }
  return places;
}

// Both views of the registry; a 32-bit system has only the one.
constexpr REGSAM kViews[] = {KEY_WOW64_32KEY, KEY_WOW64_64KEY};

// The keys of roster's registration that the registry holds in either view.
std::vector<std::wstring> RegisteredKeys(const RosterLibraries& roster) {
  std::vector<std::wstring> found;
  for (const REGSAM view : kViews) {
    for (const RegistryPlace& place : RegistrationPlaces(roster)) {
      const std::wstring path = place.folder.empty() ? place.key : place.folder + L"\\" + place.key;
      if (test_support::RegistryKeyExists(HKEY_CLASSES_ROOT, path, view)) {
        found.push_back(path + (view == KEY_WOW64_32KEY ? L" (32-bit view)" : L" (64-bit view)"));
      }
    }
  }
  return found;
}

// Removes roster's registration from both views: the prefix is a copy of the suite's, taken while other
// tests may have roster registered there.
void RemoveRegistration(const RosterLibraries& roster) {
  for (const REGSAM view : kViews) {
    for (const RegistryPlace& place : RegistrationPlaces(roster)) {
      const RegistryKey folder = test_support::OpenRegistryKey(HKEY_CLASSES_ROOT, place.folder, KEY_ALL_ACCESS, view);
      if (folder) RegDeleteTreeW(folder.get(), place.key.c_str());
    }
  }
}

// Every test works on one unpacking of the package, into the folder that UNPACKED_FOLDER names, in a
// prefix of the test program's own.
class PortableDemo : public testing::Test {
 protected:
  // Reads what the package brought before the runs put the recording ringer.dll in the stand-in's
  // place, and clears the prefix of roster's registration.
  static void SetUpTestSuite() {
    if (Unpacked().empty()) return;
    for (const std::wstring& name : test_support::FolderContents(Unpacked())) {
      shipped_[name] = test_support::ReadBytes(Unpacked() + name).value_or("");
    }
    recording_ringer_in_place_ = CopyInto(Environment(L"RECORDING_RINGER"), Unpacked() + L"ringer.dll");
    const ComApartment apartment(COINIT_APARTMENTTHREADED);
    if (const std::optional<RosterLibraries> roster = ReadRosterLibraries(Unpacked() + L"roster.dll")) {
      RemoveRegistration(*roster);
    }
  }

  void SetUp() override {
    ASSERT_FALSE(Unpacked().empty()) << "UNPACKED_FOLDER names no folder";
    ASSERT_TRUE(recording_ringer_in_place_) << "the recording ringer.dll is not beside the unpacked demo";
    ASSERT_EQ(apartment_.result(), S_OK);
    ASSERT_EQ(GetACP(), 1252u) << "the expected bytes are those of code page 1252";
    const std::optional<RosterLibraries> roster = ReadRosterLibraries(Unpacked() + L"roster.dll");
    ASSERT_TRUE(roster);
    roster_ = *roster;
    const std::vector<std::wstring> keys = RegisteredKeys(roster_);
    ASSERT_TRUE(keys.empty()) << "roster is registered in this prefix: " << Utf8(keys.front());
  }

  // The unpacked package's folder, with a trailing backslash.
  static std::wstring Unpacked() { return Environment(L"UNPACKED_FOLDER"); }

  // A directory file of the test's own holding `bytes`, with the setting pointing at it.
  void UseDirectory(const std::string& bytes) {
    ASSERT_TRUE(test_support::WriteBytes(files_.path() + L"phone.dat", bytes));
  }

  // Clicks Place Call and waits for the Telephone Book that roster.dll shows in the demo's process.
  static DialogWindow OpenTelephoneBook(const DemoRun& run) {
    EXPECT_TRUE(run.go()) << "the demo shows no Place Call";
    run.PressGo();
    const DialogWindow dialog = DialogWindow::Await(run.process_id());
    EXPECT_TRUE(dialog) << "no Telephone Book";
    return dialog;
  }

  static std::vector<std::wstring> Lowered(std::vector<std::wstring> paths) {
    for (std::wstring& path : paths) path = Lower(path);
    return paths;
  }

  ComApartment apartment_{COINIT_APARTMENTTHREADED};
  RosterLibraries roster_;
  test_support::ScratchFolder files_{L"demo_portable_files"};
  DirectorySetting setting_{files_.path() + L"phone.dat"};
  static inline std::map<std::wstring, std::string> shipped_;
  static inline bool recording_ringer_in_place_ = false;
};

TEST_F(PortableDemo, TheZipHoldsThePortableDemoRosterAndStandInRingerAsTheFolderDoes) {
  struct Row {
    const wchar_t* name;
    const wchar_t* built;
  };
  // No demo.exe.manifest: the program's own manifest would hide it.
  const Row rows[] = {
      {L"demo.exe", L"PORTABLE_DEMO_EXE"},
      {L"ringer.dll", L"STAND_IN_RINGER"},
      {L"roster.dll", L"ROSTER_DLL"},
  };
  const std::wstring folder = Environment(L"PORTABLE_FOLDER");
  std::vector<std::wstring> names;
  for (const Row& row : rows) names.emplace_back(row.name);
  EXPECT_EQ(test_support::FolderContents(folder), names);
  std::vector<std::wstring> unpacked;
  for (const auto& [name, bytes] : shipped_) unpacked.push_back(name);
  EXPECT_EQ(unpacked, names);
  for (const Row& row : rows) {
    SCOPED_TRACE(Utf8(row.name));
    const std::optional<std::string> built = test_support::ReadBytes(Environment(row.built));
    ASSERT_TRUE(built && !built->empty());
    EXPECT_TRUE(test_support::ReadBytes(folder + row.name) == built) << "the folder's copy is not the build's";
    EXPECT_TRUE(shipped_[row.name] == *built) << "the zip's copy is not the build's";
  }
}

// The element of `elements` whose `attribute` holds the identity `id`, or none.
std::optional<ManifestElement> WithIdentity(const std::vector<ManifestElement>& elements, const wchar_t* attribute,
                                            const std::wstring& id) {
  for (const ManifestElement& element : elements) {
    if (IdentityAttribute(element, attribute) == id) return element;
  }
  return std::nullopt;
}

TEST_F(PortableDemo, TheProgramsManifestNamesTheRosterBesideItWithTheIdentitiesOfItsTypeLibraries) {
  // DPI-aware, as the demo a setup installs is, in the one manifest the platform reads.
  const Manifest manifest = test_support::ExpectDpiAwareManifest(Unpacked() + L"demo.exe", L"demo");
  ASSERT_TRUE(manifest);
  const std::vector<ManifestElement> assembly = manifest.Named(L"assemblyIdentity");
  ASSERT_EQ(assembly.size(), 1u);
  EXPECT_EQ(assembly[0].Attribute(L"processorArchitecture"), sizeof(void*) == 8 ? L"amd64" : L"x86");

  const std::vector<ManifestElement> files = manifest.Named(L"file");
  ASSERT_EQ(files.size(), 1u);
  const std::optional<std::wstring> server = files[0].Attribute(L"name");
  ASSERT_TRUE(server);
  EXPECT_EQ(Lower(*server), L"roster.dll");

  const std::vector<ManifestElement> classes = files[0].Below(L"comClass");
  const std::vector<ManifestElement> libraries = files[0].Below(L"typelib");
  const std::vector<ManifestElement> interfaces = manifest.Named(L"comInterfaceExternalProxyStub");
  EXPECT_EQ(classes.size(), 2u) << "Roster and Directory, each served by roster.dll";
  EXPECT_EQ(libraries.size(), 2u) << "both type libraries are roster.dll's";
  size_t library_interfaces = 0;
  for (const LibraryIdentities* library : {&roster_.roster, &roster_.directory}) {
    SCOPED_TRACE(Utf8(library->library_name));
    const std::optional<ManifestElement> served = WithIdentity(classes, L"clsid", library->class_id);
    ASSERT_TRUE(served) << "no comClass for " << Utf8(library->class_name);
    EXPECT_EQ(served->Attribute(L"progid"), roster_.roster.library_name + L"." + library->class_name);
    EXPECT_EQ(IdentityAttribute(*served, L"tlbid"), library->library_id);
    EXPECT_FALSE(served->Attribute(L"threadingModel")) << "registration writes no threading model";

    const std::optional<ManifestElement> type_library = WithIdentity(libraries, L"tlbid", library->library_id);
    ASSERT_TRUE(type_library) << "no typelib for the library";
    EXPECT_EQ(type_library->Attribute(L"version"), library->version);

    for (const InterfaceIdentities& expected : library->interfaces) {
      SCOPED_TRACE(Utf8(expected.name));
      const std::optional<ManifestElement> stub = WithIdentity(interfaces, L"iid", expected.id);
      ASSERT_TRUE(stub) << "no comInterfaceExternalProxyStub";
      EXPECT_EQ(stub->Attribute(L"name"), expected.name);
      EXPECT_EQ(IdentityAttribute(*stub, L"tlbid"), library->library_id);
      EXPECT_EQ(IdentityAttribute(*stub, L"proxyStubClsid32"), Text(kAutomationMarshaler));
      constexpr WORD kAutomation = TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION;
      EXPECT_EQ(expected.flags & kAutomation, kAutomation) << "the automation marshaler serves it";
    }
    library_interfaces += library->interfaces.size();
  }
  EXPECT_EQ(interfaces.size(), library_interfaces) << "an interface for each of the libraries', and no other";
}

TEST_F(PortableDemo, FromAnotherFolderPlaceCallShowsTheTelephoneBookAndOnlyAnAcceptedEntryIsDialled) {
  struct Row {
    const char* what;
    bool accept;
    int ringer_loads;
    std::vector<DialPhoneCall> calls;
  };
  const Row rows[] = {
      {"Accept", true, 1, {{1, kZoe, "+33 1 23 45 67 89"}}},
      {"Cancel", false, 0, {}},
  };
  UseDirectory(EntryLine(kZoe, "+33 1 23 45 67 89") + EntryLine("Ann", "555-0100"));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    test_support::ScratchFolder current(L"demo_portable_current");
    DemoRun run(Unpacked(), current.path());
    const DialogWindow dialog = OpenTelephoneBook(run);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog.Name(), kZoeWide);
    EXPECT_EQ(Lowered(run.ModulePaths(L"roster.dll")), Lowered({Unpacked() + L"roster.dll"}));
    ASSERT_TRUE(row.accept ? dialog.AcceptAndWait() : dialog.CancelAndWait());
    if (row.accept) {
      ASSERT_TRUE(WaitUntil([&] { return !run.Record().calls.empty(); })) << "nothing was dialled";
    }
    ASSERT_TRUE(run.Settled());
    const RingerRecord record = run.Record();
    EXPECT_TRUE(record.well_formed);
    EXPECT_EQ(record.loads, row.ringer_loads);
    EXPECT_EQ(record.calls, row.calls);
    EXPECT_FALSE(run.HasFailureMessage());
    EXPECT_TRUE(run.Close());
  }
}

TEST_F(PortableDemo, WithAnotherRosterRegisteredForTheMachineTheDemoMapsTheOneBesideIt) {
  test_support::ScratchFolder elsewhere(L"registered_roster");
  const std::wstring registered = elsewhere.path() + L"roster.dll";
  ASSERT_TRUE(CopyInto(Environment(L"ROSTER_DLL"), registered));
  ASSERT_TRUE(RegisterRosterAt(registered, true)) << "regsvr32 could not register the other copy";
  // Whatever the unregistration leaves goes as well, so that the next test finds nothing registered.
  const test_support::ScopeExit unregister([&] {
    RegisterRosterAt(registered, false);
    RemoveRegistration(roster_);
  });
  struct Row {
    const char* what;
    // Where the demo runs from; when empty, a copy of the demo.exe that a setup installs, whose manifest
    // names no server, alone in a folder.
    std::wstring demo_folder;
    std::wstring expected;
  };
  const Row rows[] = {
      {"the unpacked package", Unpacked(), Unpacked() + L"roster.dll"},
      {"the demo.exe a setup installs", L"", registered},
  };
  UseDirectory(EntryLine("Ann", "555-0100"));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    test_support::ScratchFolder current(L"demo_portable_current");
    const auto run = row.demo_folder.empty() ? std::make_unique<DemoRun>(Beside::kRecordingRinger, current.path())
                                             : std::make_unique<DemoRun>(row.demo_folder, current.path());
    const DialogWindow dialog = OpenTelephoneBook(*run);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(Lowered(run->ModulePaths(L"roster.dll")), Lowered({row.expected}));
    ASSERT_TRUE(dialog.CancelAndWait());
    ASSERT_TRUE(run->Settled());
    EXPECT_TRUE(run->Close());
  }
}

}  // namespace
}  // namespace demo_test
