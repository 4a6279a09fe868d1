// GetEntry as clients call it, with roster.dll registered in the test prefix and reached only through
// COM: through the function table and through IDispatch, with the dialog on the test's thread driven
// from a second one. After every test the library must unload, so each test starts with a fresh dialog.
#include <gtest/gtest.h>

#include <windows.h>
#include <oleauto.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "allocator_spy.h"
#include "bstr.h"
#include "case_name.h"
#include "com_apartment.h"
#include "com_ptr.h"
#include "crash_report.h"
#include "directory_file.h"
#include "directory_setting_owner.h"
#include "directory_test_files.h"
#include "excep_info.h"
#include "files.h"
#include "gui_driver.h"
#include "keyboard.h"
#include "loaded_library.h"
#include "process_resources.h"
#include "roster_com_fixture.h"
#include "roster_idl.h"
#include "roster_test_support.h"
#include "scope_guard.h"
#include "telephone_book_window.h"
#include "unique_handle.h"
#include "utf8.h"
#include "variant.h"
#include "wait.h"

namespace {

using directory_test::NameOf;
using directory_test::NumberedEntries;
using directory_test::NumberOf;
using roster_test::DialogView;
using roster_test::DialogWindow;
using roster_test::kClassId;
using roster_test::kGetEntryId;
using roster_test::kInterfaceId;
using roster_test::LoadedRoster;
using roster_test::RosterExport;
using roster_test::RosterPath;
using roster_test::TakeErrorDescription;
using roster_test::TakeErrorDescriptionOf;
using test_support::Utf8;

constexpr HRESULT kDialogAlreadyOpen = HRESULT_FROM_WIN32(ERROR_BUSY);
constexpr VARIANT_BOOL kNotWritten = 5;

testing::Environment* const g_environment =
    testing::AddGlobalTestEnvironment(new roster_test::RegisteredForTheRun);

ComPtr<IUnknown> NewRoster() {
  ComPtr<IUnknown> roster;
  EXPECT_EQ(CoCreateInstance(kClassId, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, roster.ReceiveVoid()), S_OK);
  return roster;
}

template <typename Interface>
ComPtr<Interface> As(IUnknown* object, const IID& id) {
  ComPtr<Interface> asked;
  if (object) {
    EXPECT_EQ(object->QueryInterface(id, asked.ReceiveVoid()), S_OK);
  }
  return asked;
}

// What one GetEntry call came back with.
struct Outcome {
  HRESULT result = E_PENDING;
  VARIANT_BOOL flag = kNotWritten;
  std::wstring error_text;  // from the error object, or the EXCEPINFO of a late-bound call
};

// --- Three ways to call GetEntry ---

// Through the function table, as the demo does.
Outcome CallThroughTable(IUnknown* object, Bstr& nam, Bstr& num) {
  Outcome outcome;
  ComPtr<_Roster> roster = As<_Roster>(object, kInterfaceId);
  if (!roster) return outcome;
  outcome.result = roster->GetEntry(nam.InOut(), num.InOut(), &outcome.flag);
  if (FAILED(outcome.result)) outcome.error_text = TakeErrorDescriptionOf(object, kInterfaceId);
  return outcome;
}

// The flag and the failure of a late-bound call.
void TakeInvokeOutcome(HRESULT invoked, Variant& value, ExcepInfo& exception, Outcome& outcome) {
  outcome.result = invoked == DISP_E_EXCEPTION ? exception.get().scode : invoked;
  if (invoked == DISP_E_EXCEPTION) outcome.error_text = std::wstring(exception.description());
  if (value.type() == VT_BOOL) outcome.flag = V_BOOL(&value.get());
}

// Through IDispatch by name, with both arguments named, number first.
Outcome CallByName(IUnknown* object, Bstr& nam, Bstr& num) {
  Outcome outcome;
  ComPtr<IDispatch> dispatch = As<IDispatch>(object, IID_IDispatch);
  if (!dispatch) return outcome;
  LPOLESTR names[] = {const_cast<LPOLESTR>(L"GetEntry"), const_cast<LPOLESTR>(L"num"), const_cast<LPOLESTR>(L"nam")};
  DISPID ids[3] = {};
  EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 3, 0x0409, ids), S_OK);
  VARIANTARG arguments[2];
  V_VT(&arguments[0]) = VT_BYREF | VT_BSTR;
  V_BSTRREF(&arguments[0]) = num.InOut();
  V_VT(&arguments[1]) = VT_BYREF | VT_BSTR;
  V_BSTRREF(&arguments[1]) = nam.InOut();
  DISPID named[2] = {ids[1], ids[2]};
  DISPPARAMS passed = {arguments, named, 2, 2};
  Variant value;
  ExcepInfo exception;
  const HRESULT invoked =
      dispatch->Invoke(ids[0], IID_NULL, 0x0409, DISPATCH_METHOD, &passed, value.Receive(), exception.Receive(), nullptr);
  TakeInvokeOutcome(invoked, value, exception, outcome);
  return outcome;
}

// Through IDispatch as a script calls it, ok = r.GetEntry(n, m): each string by reference to a VARIANT
// that holds it. The strings go into the caller's VARIANTs and come back out of them.
Outcome CallAsScript(IUnknown* object, Bstr& nam, Bstr& num) {
  Outcome outcome;
  ComPtr<IDispatch> dispatch = As<IDispatch>(object, IID_IDispatch);
  if (!dispatch) return outcome;
  Variant script_nam;
  Variant script_num;
  VARIANT* nam_place = script_nam.Receive();
  V_VT(nam_place) = VT_BSTR;
  V_BSTR(nam_place) = nam.Release();
  VARIANT* num_place = script_num.Receive();
  V_VT(num_place) = VT_BSTR;
  V_BSTR(num_place) = num.Release();
  VARIANTARG arguments[2];
  V_VT(&arguments[0]) = VT_BYREF | VT_VARIANT;
  V_VARIANTREF(&arguments[0]) = num_place;
  V_VT(&arguments[1]) = VT_BYREF | VT_VARIANT;
  V_VARIANTREF(&arguments[1]) = nam_place;
  DISPPARAMS passed = {arguments, nullptr, 2, 0};
  Variant value;
  ExcepInfo exception;
  const HRESULT invoked = dispatch->Invoke(kGetEntryId, IID_NULL, 0x0409, DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                                           &passed, value.Receive(), exception.Receive(), nullptr);
  TakeInvokeOutcome(invoked, value, exception, outcome);
  EXPECT_EQ(script_nam.type(), VT_BSTR) << "the caller's VARIANT still holds a string";
  EXPECT_EQ(script_num.type(), VT_BSTR) << "the caller's VARIANT still holds a string";
  nam = script_nam.TakeString();
  num = script_num.TakeString();
  return outcome;
}

struct Way {
  const char* name;
  Outcome (*call)(IUnknown* object, Bstr& nam, Bstr& num);
  bool late_bound;
};
using test_support::PrintTo;
const Way kWays[] = {
    {"FunctionTable", &CallThroughTable, false},
    {"NamedArguments", &CallByName, true},
    {"ScriptReferences", &CallAsScript, true},
};
const Way& kThroughTable = kWays[0];
const Way& kByName = kWays[1];

// --- The fixture ---

class RosterTest : public roster_test::DialogCallTest {
 protected:
  // One GetEntry call on `object` in `way` while `script` drives the dialog.
  Outcome Call(const Way& way, IUnknown* object, Bstr& nam, Bstr& num,
               const std::function<void(const DialogWindow&)>& script) {
    Outcome outcome;
    EXPECT_TRUE(CallWhile([&] { outcome = way.call(object, nam, num); }, script)) << "the dialog did not come up";
    return outcome;
  }
};

// --- GetEntry in each of the three ways ---

class GetEntry : public RosterTest, public testing::WithParamInterface<Way> {};

TEST_P(GetEntry, AcceptReturnsExactlyMinusOneWithTheNameAndNumberOnView) {
  WriteDirectory(NumberedEntries(10));
  ComPtr<IUnknown> roster = NewRoster();
  Bstr nam(L"passed in");
  Bstr num;
  const Outcome outcome = Call(GetParam(), roster.get(), nam, num, [&](const DialogWindow& dialog) {
    EXPECT_EQ(dialog.Now(), Browsing(0, 10));
    BrowseTo(dialog, 3);
    EXPECT_EQ(dialog.Now(), Browsing(3, 10));
    EXPECT_TRUE(DialogWindow::Press(dialog.accept()));
  });
  EXPECT_EQ(outcome.result, S_OK);
  EXPECT_EQ(outcome.flag, -1) << "True is -1, never 1";
  EXPECT_EQ(nam.view(), NameOf(3));
  EXPECT_EQ(num.view(), NumberOf(3));
}

// Cancel after an earlier Accept: the dialog still holds the earlier choice, and none of it is given.
TEST_P(GetEntry, CancelReturnsZeroAndLeavesTheCallersStringsAsTheyWereNullOnesIncluded) {
  WriteDirectory(NumberedEntries(10));
  ComPtr<IUnknown> roster = NewRoster();
  Bstr earlier_name;
  Bstr earlier_number;
  Call(GetParam(), roster.get(), earlier_name, earlier_number, Accept);
  ASSERT_EQ(earlier_name.view(), NameOf(0));

  Bstr nam(L"kept as it was");
  const BSTR passed_name = nam.get();
  Bstr num;
  const Outcome outcome = Call(GetParam(), roster.get(), nam, num, [](const DialogWindow& dialog) {
    ASSERT_TRUE(dialog.ScrollDownTo(NameOf(1)));
    EXPECT_TRUE(DialogWindow::Press(dialog.cancel()));
  });
  EXPECT_EQ(outcome.result, S_OK);
  EXPECT_EQ(outcome.flag, 0);
  EXPECT_EQ(nam.get(), passed_name) << "the very string the caller passed";
  EXPECT_EQ(nam.view(), L"kept as it was");
  EXPECT_EQ(num.get(), nullptr) << "a null string stays null";
}

// A directory file that cannot be loaded fails the call with the file system's reason, and the text
// names the file; the dialog never shows and the strings are untouched.
TEST_P(GetEntry, FailsWithTheLoadsHresultAndAReadableReasonWhenTheFileCannotBeLoaded) {
  struct Case {
    const char* name;
    std::function<void(const std::wstring& path)> arrange;
    HRESULT expected;
  };
  const Case cases[] = {
      {"missing file", [](const std::wstring&) {}, HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)},
      {"folder in the file's place", [](const std::wstring& path) { CreateDirectoryW(path.c_str(), nullptr); },
       HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED)},
      {"file ending in the middle of an entry",
       [](const std::wstring& path) { directory_test::WriteBytes(path, "\"Name only\""); },
       HRESULT_FROM_WIN32(ERROR_HANDLE_EOF)},
      {"file ending inside an open quote",
       [](const std::wstring& path) { directory_test::WriteBytes(path, "\"Ann\",\"1\"\r\n\"Bo"); },
       HRESULT_FROM_WIN32(ERROR_HANDLE_EOF)},
  };
  ComPtr<IUnknown> roster = NewRoster();
  for (const Case& failure : cases) {
    SCOPED_TRACE(failure.name);
    directory_test::RemoveTree(path_);
    DeleteFileW(path_.c_str());
    failure.arrange(path_);
    Bstr nam(L"untouched");
    const BSTR passed_name = nam.get();
    Bstr num;
    Outcome outcome;
    EXPECT_FALSE(CallWhile([&] { outcome = GetParam().call(roster.get(), nam, num); })) << "the dialog came up";
    EXPECT_EQ(outcome.result, failure.expected);
    EXPECT_NE(outcome.error_text.find(path_), std::wstring::npos) << Utf8(outcome.error_text);
    EXPECT_GT(outcome.error_text.size(), path_.size() + 10) << "a reason beside the path";
    if (!GetParam().late_bound) {
      EXPECT_EQ(outcome.flag, 0);
    }
    EXPECT_EQ(nam.get(), passed_name);
    EXPECT_EQ(num.get(), nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, GetEntry, testing::ValuesIn(kWays),
                         test_support::CaseName<Way>);

// --- One dialog for the process ---

TEST_F(RosterTest, TwoCallsThroughTwoObjectsShareOneDialogThatReadsTheFileOnce) {
  WriteDirectory(NumberedEntries(10));
  const std::wstring added_name = L"Ada Added";
  const std::wstring added_number = L"555-0100";
  HWND first_window = nullptr;
  {
    ComPtr<IUnknown> first = NewRoster();
    Bstr nam;
    Bstr num;
    const Outcome outcome = Call(kThroughTable, first.get(), nam, num, [&](const DialogWindow& dialog) {
      first_window = dialog.hwnd();
      BrowseTo(dialog, 2);
      TypeEntry(dialog, added_name, added_number);
      ASSERT_TRUE(DialogWindow::Press(dialog.add()));
      // The new entry is stored at the end, saved, and on view.
      EXPECT_EQ(dialog.Now(), (DialogView{added_name, added_number, false, 10, 10}));
      EXPECT_TRUE(DialogWindow::Press(dialog.accept()));
    });
    ASSERT_EQ(outcome.result, S_OK);
    EXPECT_EQ(nam.view(), added_name);
    EXPECT_EQ(directory_test::ReadBytes(path_),
              NumberedEntries(10) + directory_test::EntryLine(added_name, added_number));
  }
  // Should the second call read the file, it would meet another program that holds it open without
  // sharing it, and fail.
  const UniqueHandle holder(CreateFileW(path_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                                        nullptr));
  ASSERT_TRUE(holder);

  ComPtr<IUnknown> second = NewRoster();
  Bstr nam;
  Bstr num;
  const Outcome outcome = Call(kByName, second.get(), nam, num, [&](const DialogWindow& dialog) {
    EXPECT_EQ(dialog.hwnd(), first_window) << "the same dialog";
    EXPECT_EQ(dialog.Now(), (DialogView{added_name, added_number, false, 10, 10}))
        << "open at the entry the first call left on view, with the entry it added";
    PostMessageW(dialog.hwnd(), WM_VSCROLL, MAKEWPARAM(SB_LINEUP, 0), reinterpret_cast<LPARAM>(dialog.scroll_bar()));
    ASSERT_TRUE(test_support::WaitUntil([&] { return dialog.Now() == Browsing(9, 11); })) << dialog.Now();
    EXPECT_TRUE(DialogWindow::Press(dialog.accept()));
  });
  EXPECT_EQ(outcome.result, S_OK);
  EXPECT_EQ(outcome.flag, -1);
  EXPECT_EQ(nam.view(), NameOf(9));
  EXPECT_EQ(num.view(), NumberOf(9));
}

// --- The exports ---

TEST_F(RosterTest, ClassObjectOfAnyOtherClassIsRefusedWithANullObject) {
  ComPtr<IUnknown> roster = NewRoster();
  auto* get_class_object = RosterExport<HRESULT STDAPICALLTYPE(REFCLSID, REFIID, void**)>("DllGetClassObject");
  ASSERT_NE(get_class_object, nullptr);
  for (const GUID& other : {kInterfaceId, roster_test::kLibraryId, roster_test::kDialogInterfaceId, GUID{}}) {
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(get_class_object(other, IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE)
        << Utf8(roster_test::Text(other));
    EXPECT_EQ(object, nullptr);
  }
  ComPtr<IClassFactory> factory;
  EXPECT_EQ(get_class_object(kClassId, IID_IClassFactory, factory.ReceiveVoid()), S_OK);
  ComPtr<IUnknown> aggregated;
  EXPECT_EQ(factory->CreateInstance(roster.get(), IID_IUnknown, aggregated.ReceiveVoid()), CLASS_E_NOAGGREGATION);
  EXPECT_FALSE(aggregated);
}

TEST_F(RosterTest, TheClassObjectAskedForAsIUnknownIsTheFactory) {
  ComPtr<IUnknown> roster = NewRoster();
  auto* get_class_object = RosterExport<HRESULT STDAPICALLTYPE(REFCLSID, REFIID, void**)>("DllGetClassObject");
  ASSERT_NE(get_class_object, nullptr);
  ComPtr<IUnknown> unknown;
  ASSERT_EQ(get_class_object(kClassId, IID_IUnknown, unknown.ReceiveVoid()), S_OK);
  ASSERT_TRUE(unknown);
  ComPtr<IClassFactory> factory = As<IClassFactory>(unknown.get(), IID_IClassFactory);
  ASSERT_TRUE(factory);
  EXPECT_EQ(As<IUnknown>(factory.get(), IID_IUnknown).get(), unknown.get()) << "one object, one identity";
  ComPtr<IUnknown> made;
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, made.ReceiveVoid()), S_OK);
  EXPECT_TRUE(made);
}

TEST_F(RosterTest, CanUnloadOnlyWithNoObjectNoFactoryReferenceAndNoLock) {
  ComPtr<IUnknown> roster = NewRoster();
  auto* can_unload = RosterExport<HRESULT STDAPICALLTYPE()>("DllCanUnloadNow");
  ASSERT_NE(can_unload, nullptr);
  EXPECT_EQ(can_unload(), S_FALSE) << "an object is alive";
  roster.Reset();
  EXPECT_EQ(can_unload(), S_OK);

  ComPtr<IClassFactory> factory;
  ASSERT_EQ(CoGetClassObject(kClassId, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, factory.ReceiveVoid()), S_OK);
  EXPECT_EQ(can_unload(), S_FALSE) << "a factory reference is held";
  ComPtr<IUnknown> made;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, made.ReceiveVoid()), S_OK);
  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  factory.Reset();
  made.Reset();
  EXPECT_EQ(can_unload(), S_FALSE) << "a lock is held";
  ASSERT_EQ(CoGetClassObject(kClassId, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, factory.ReceiveVoid()), S_OK);
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  factory.Reset();
  EXPECT_EQ(can_unload(), S_OK);
}

// The loaded, hidden dialog is no reason to stay: the library lets it go, and the next call loads the
// file afresh.
TEST_F(RosterTest, AnUnloadQueryAfterACallLetsTheDialogGoAndTheNextCallReadsTheFileAfresh) {
  WriteDirectory(NumberedEntries(10));
  {
    ComPtr<IUnknown> roster = NewRoster();
    Bstr nam;
    Bstr num;
    Call(kThroughTable, roster.get(), nam, num, [](const DialogWindow& dialog) {
      ASSERT_TRUE(dialog.ScrollDownTo(NameOf(1)));
      EXPECT_TRUE(DialogWindow::Press(dialog.accept()));
    });
    ASSERT_EQ(nam.view(), NameOf(1));
  }
  auto* can_unload = RosterExport<HRESULT STDAPICALLTYPE()>("DllCanUnloadNow");
  ASSERT_NE(can_unload, nullptr);
  EXPECT_EQ(can_unload(), S_OK);
  EXPECT_FALSE(roster_test::DialogWindowOnThread(GetCurrentThreadId())) << "no window of the dialog is left";

  WriteDirectory("\"Fresh\",\"555-0199\"\r\n");
  ComPtr<IUnknown> roster = NewRoster();
  Bstr nam;
  Bstr num;
  Call(kThroughTable, roster.get(), nam, num, [](const DialogWindow& dialog) {
    EXPECT_EQ(dialog.Now(), (DialogView{L"Fresh", L"555-0199", false, 0, 0}));
    EXPECT_TRUE(DialogWindow::Press(dialog.accept()));
  });
  EXPECT_EQ(nam.view(), L"Fresh");
}

// The cached type information goes in DllCanUnloadNow only. A library freed without that question (by a
// host that frees it itself, or at process exit) releases none of it, since that would run inside the
// loader.
TEST_F(RosterTest, AnUnloadWithoutTheUnloadQueryReleasesNoTypeInformationInsideTheLoader) {
  ComPtr<ITypeInfo> info;
  const auto references = [&] {
    info->AddRef();
    return info->Release();
  };
  ULONG before_unload = 0;
  {
    LoadedLibrary library(RosterPath().c_str());
    ASSERT_TRUE(library);
    auto* get_class_object = library.Export<HRESULT STDAPICALLTYPE(REFCLSID, REFIID, void**)>("DllGetClassObject");
    ASSERT_NE(get_class_object, nullptr);
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(get_class_object(kClassId, IID_IClassFactory, factory.ReceiveVoid()), S_OK);
    ComPtr<IDispatch> roster;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, roster.ReceiveVoid()), S_OK);
    ASSERT_EQ(roster->GetTypeInfo(0, 0x0409, info.Receive()), S_OK);
    roster.Reset();
    factory.Reset();
    before_unload = references();
  }
  ASSERT_EQ(LoadedRoster(), nullptr) << "FreeLibrary did not unload the library";
  EXPECT_EQ(references(), before_unload) << "type information was released inside the loader";
}

// What a fresh load of the library leaves behind after the first uses of its type information from
// `threads` threads at once, all of them released and the unload query answered: how many references the
// type libraries' own counts report beyond the test's. Every thread asks each object, at the same moment,
// for its type information (the dispatch view) and calls a member that is not there (through the interface
// view), half of them in the other order; each must get the interface's own type information.
struct FirstUses {
  ULONG public_library_references = 0;
  ULONG directory_library_references = 0;
};

FirstUses UseTypeInformationAtOnce(int threads) {
  FirstUses left;
  LoadedLibrary library(RosterPath().c_str());
  auto* get_class_object = library.Export<HRESULT STDAPICALLTYPE(REFCLSID, REFIID, void**)>("DllGetClassObject");
  auto* can_unload = library.Export<HRESULT STDAPICALLTYPE()>("DllCanUnloadNow");
  if (!get_class_object || !can_unload) {
    ADD_FAILURE() << "roster.dll does not load with its exports";
    return left;
  }
  const auto create = [&](const CLSID& class_id, ComPtr<IDispatch>& object) {
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(get_class_object(class_id, IID_IClassFactory, factory.ReceiveVoid()), S_OK);
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, object.ReceiveVoid()), S_OK);
  };
  ComPtr<IDispatch> roster;
  ComPtr<IDispatch> directory;
  create(kClassId, roster);
  create(roster_test::kDirectoryClassId, directory);
  ComPtr<IDirectoryEntry> entry;
  if (ComPtr<IDirectory> items = As<IDirectory>(directory.get(), roster_test::kDirectoryInterfaceId)) {
    EXPECT_EQ(items->get_Item(0, entry.Receive()), S_OK);
  }
  if (!roster || !directory || !entry) return left;
  struct Asked {
    IDispatch* object;
    const IID& interface_id;
  };
  const Asked asked[] = {{roster.get(), kInterfaceId},
                         {directory.get(), roster_test::kDirectoryInterfaceId},
                         {entry.get(), roster_test::kEntryInterfaceId}};

  const UniqueHandle start(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  std::vector<std::vector<std::string>> faults(threads);
  std::vector<std::thread> users;
  for (int index = 0; index < threads; ++index) {
    users.emplace_back([&, index] {
      WaitForSingleObject(start.get(), 10000);
      const auto describe = [&](const Asked& one) {
        ComPtr<ITypeInfo> info;
        const HRESULT given = one.object->GetTypeInfo(0, 0x0409, info.Receive());
        TYPEATTR* attributes = nullptr;
        if (FAILED(given) || !info || FAILED(info->GetTypeAttr(&attributes))) {
          faults[index].push_back("no type information");
          return;
        }
        if (attributes->guid != one.interface_id) faults[index].push_back("another interface's type information");
        info->ReleaseTypeAttr(attributes);
      };
      const auto call_nothing = [&](const Asked& one) {
        DISPPARAMS none{};
        if (one.object->Invoke(0x7F00, IID_NULL, 0x0409, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr) !=
            DISP_E_MEMBERNOTFOUND) {
          faults[index].push_back("a call of no member was not refused as such");
        }
      };
      for (const Asked& one : asked) {
        if (index % 2 == 0) {
          describe(one);
          call_nothing(one);
        } else {
          call_nothing(one);
          describe(one);
        }
      }
    });
  }
  SetEvent(start.get());
  for (std::thread& user : users) user.join();
  for (const std::vector<std::string>& thread_faults : faults) {
    for (const std::string& fault : thread_faults) ADD_FAILURE() << fault;
  }

  // The libraries, held past the unload, say what is still held of them.
  const auto containing = [](const Asked& one) {
    ComPtr<ITypeInfo> info;
    ComPtr<ITypeLib> library;
    UINT index = 0;
    if (SUCCEEDED(one.object->GetTypeInfo(0, 0x0409, info.Receive()))) {
      EXPECT_EQ(info->GetContainingTypeLib(library.Receive(), &index), S_OK);
    }
    return library;
  };
  const ComPtr<ITypeLib> public_library = containing(asked[0]);
  const ComPtr<ITypeLib> directory_library = containing(asked[1]);
  entry.Reset();
  directory.Reset();
  roster.Reset();
  EXPECT_EQ(can_unload(), S_OK);
  library.Free();
  const auto references = [](IUnknown* object) {
    if (!object) return 0ul;
    object->AddRef();
    return object->Release();
  };
  left.public_library_references = references(public_library.get());
  left.directory_library_references = references(directory_library.get());
  return left;
}

// Invoke and the type information may be asked for on any thread. Many threads' first uses at once give
// each the right type information and leave no reference behind: once the library lets its cache go,
// the type libraries are held no more than after one thread's first uses.
TEST_F(RosterTest, TypeInformationFirstUsedOnManyThreadsAtOnceIsRightAndLeavesNoReference) {
  WriteDirectory(NumberedEntries(1));
  const FirstUses one_thread = UseTypeInformationAtOnce(1);
  ASSERT_NE(one_thread.public_library_references, 0u);
  ASSERT_NE(one_thread.directory_library_references, 0u);
  for (int load = 0; load < 20 && !HasFailure(); ++load) {
    SCOPED_TRACE("load " + std::to_string(load));
    const FirstUses many = UseTypeInformationAtOnce(8);
    EXPECT_EQ(many.public_library_references, one_thread.public_library_references);
    EXPECT_EQ(many.directory_library_references, one_thread.directory_library_references);
  }
  EXPECT_EQ(LoadedRoster(), nullptr);
}

// --- IDispatch from the type library ---

TEST_F(RosterTest, DispatchDescribesItselfFromTheTypeLibraryAndMapsTheNames) {
  ComPtr<IDispatch> dispatch = As<IDispatch>(NewRoster().get(), IID_IDispatch);
  ASSERT_TRUE(dispatch);
  UINT count = 0;
  EXPECT_EQ(dispatch->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
  ComPtr<ITypeInfo> info;
  ASSERT_EQ(dispatch->GetTypeInfo(0, 0x0409, info.Receive()), S_OK);
  Bstr name;
  ASSERT_EQ(info->GetDocumentation(MEMBERID_NIL, name.Receive(), nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(name.view(), L"_Roster");
  ComPtr<ITypeInfo> none;
  EXPECT_EQ(dispatch->GetTypeInfo(1, 0x0409, none.Receive()), DISP_E_BADINDEX);
  EXPECT_FALSE(none);

  LPOLESTR names[] = {const_cast<LPOLESTR>(L"GetEntry"), const_cast<LPOLESTR>(L"nam"), const_cast<LPOLESTR>(L"num")};
  DISPID ids[3] = {};
  ASSERT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 3, 0x0409, ids), S_OK);
  EXPECT_EQ(ids[0], kGetEntryId);
  EXPECT_EQ(ids[1], 0);
  EXPECT_EQ(ids[2], 1);
}

// --- Bad calls, none of which may show the dialog ---

struct BadCall {
  const char* name;
  // Makes the call; returns its result and sets `argument_error` where Invoke reports one.
  std::function<HRESULT(IUnknown* roster, UINT& argument_error)> call;
  HRESULT expected;
  std::optional<UINT> expected_argument_error;
};

HRESULT Invoke(IUnknown* roster, std::vector<VARIANTARG> arguments, UINT& argument_error,
               WORD flags = DISPATCH_METHOD, DISPID member = kGetEntryId, std::vector<DISPID> named = {},
               const IID& id = IID_NULL) {
  ComPtr<IDispatch> dispatch = As<IDispatch>(roster, IID_IDispatch);
  DISPPARAMS passed = {arguments.data(), named.empty() ? nullptr : named.data(), static_cast<UINT>(arguments.size()),
                       static_cast<UINT>(named.size())};
  Variant value;
  ExcepInfo exception;
  return dispatch->Invoke(member, id, 0x0409, flags, &passed, value.Receive(), exception.Receive(), &argument_error);
}

// Holds the strings and values that the arguments of the bad calls point at.
struct Places {
  Bstr nam{L"nam"};
  Bstr num{L"num"};
  VARIANT_BOOL result = kNotWritten;
  LONG number = 7;
  VARIANT number_inside{};
  VARIANT null_inside{};
  Variant array;
  ComPtr<IDispatch> object;
  VARIANTARG String(Bstr& text) {
    VARIANTARG argument;
    V_VT(&argument) = VT_BYREF | VT_BSTR;
    V_BSTRREF(&argument) = text.InOut();
    return argument;
  }
  VARIANTARG Number() {
    VARIANTARG argument;
    V_VT(&argument) = VT_BYREF | VT_I4;
    V_I4REF(&argument) = &number;
    return argument;
  }
  VARIANTARG VariantHoldingANumber() {
    V_VT(&number_inside) = VT_I4;
    V_I4(&number_inside) = 3;
    VARIANTARG argument;
    V_VT(&argument) = VT_BYREF | VT_VARIANT;
    V_VARIANTREF(&argument) = &number_inside;
    return argument;
  }
  // No value at all, as such or in a variable.
  VARIANTARG Null() {
    VARIANTARG argument;
    V_VT(&argument) = VT_NULL;
    return argument;
  }
  // An argument left out, as GetEntry(, number) passes it.
  VARIANTARG Missing() {
    VARIANTARG argument;
    V_VT(&argument) = VT_ERROR;
    V_ERROR(&argument) = DISP_E_PARAMNOTFOUND;
    return argument;
  }
  VARIANTARG VariantHoldingNull() {
    V_VT(&null_inside) = VT_NULL;
    VARIANTARG argument;
    V_VT(&argument) = VT_BYREF | VT_VARIANT;
    V_VARIANTREF(&argument) = &null_inside;
    return argument;
  }
  // An array of one string, owned by `array` and lent to the argument.
  VARIANTARG Array() {
    VARIANT* held = array.Receive();
    V_VT(held) = VT_ARRAY | VT_BSTR;
    V_ARRAY(held) = SafeArrayCreateVector(VT_BSTR, 0, 1);
    return *held;
  }
  // An object with no value of its own to give as a string.
  VARIANTARG Object(IUnknown* roster) {
    object = As<IDispatch>(roster, IID_IDispatch);
    VARIANTARG argument;
    V_VT(&argument) = VT_DISPATCH;
    V_DISPATCH(&argument) = object.get();
    return argument;
  }
};

std::vector<BadCall> BadCalls(Places& p) {
  auto table_call = [](BSTR* nam, BSTR* num, VARIANT_BOOL* result) {
    return [=](IUnknown* roster, UINT&) { return As<_Roster>(roster, kInterfaceId)->GetEntry(nam, num, result); };
  };
  return {
      {"null name", table_call(nullptr, p.num.InOut(), &p.result), E_POINTER, {}},
      {"null number", table_call(p.nam.InOut(), nullptr, &p.result), E_POINTER, {}},
      {"null result", table_call(p.nam.InOut(), p.num.InOut(), nullptr), E_POINTER, {}},
      {"name left out", [&p](IUnknown* r, UINT& e) { return Invoke(r, {p.String(p.num), p.Missing()}, e); },
       DISP_E_PARAMNOTFOUND, 1},
      {"number left out", [&p](IUnknown* r, UINT& e) { return Invoke(r, {p.Missing(), p.String(p.nam)}, e); },
       DISP_E_PARAMNOTFOUND, 0},
      {"name left out and number a number: the name is the first argument",
       [&p](IUnknown* r, UINT& e) { return Invoke(r, {p.Number(), p.Missing()}, e); }, DISP_E_PARAMNOTFOUND, 1},
      {"name as a number by reference",
       [&p](IUnknown* r, UINT& e) { return Invoke(r, {p.String(p.num), p.Number()}, e); }, DISP_E_TYPEMISMATCH, 1},
      {"number as a number by reference",
       [&p](IUnknown* r, UINT& e) { return Invoke(r, {p.Number(), p.String(p.nam)}, e); }, DISP_E_TYPEMISMATCH, 0},
      {"number as a VARIANT holding a number",
       [&p](IUnknown* r, UINT& e) { return Invoke(r, {p.VariantHoldingANumber(), p.String(p.nam)}, e); },
       DISP_E_TYPEMISMATCH, 0},
      {"name as an object without a value",
       [&p](IUnknown* r, UINT& e) { return Invoke(r, {p.String(p.num), p.Object(r)}, e); }, DISP_E_TYPEMISMATCH, 1},
      {"name as Null", [&p](IUnknown* r, UINT& e) { return Invoke(r, {p.String(p.num), p.Null()}, e); },
       DISP_E_TYPEMISMATCH, 1},
      {"number as a VARIANT holding Null",
       [&p](IUnknown* r, UINT& e) { return Invoke(r, {p.VariantHoldingNull(), p.String(p.nam)}, e); },
       DISP_E_TYPEMISMATCH, 0},
      {"name as an array", [&p](IUnknown* r, UINT& e) { return Invoke(r, {p.String(p.num), p.Array()}, e); },
       DISP_E_TYPEMISMATCH, 1},
      {"both wrong, named number first: the name is the first argument",
       [&p](IUnknown* r, UINT& e) { return Invoke(r, {p.Number(), p.VariantHoldingANumber()}, e, DISPATCH_METHOD, kGetEntryId, {1, 0}); },
       DISP_E_TYPEMISMATCH, 1},
      {"unknown dispatch identity",
       [&p](IUnknown* r, UINT& e) { return Invoke(r, {p.String(p.num), p.String(p.nam)}, e, DISPATCH_METHOD, 0x6003001D); },
       DISP_E_MEMBERNOTFOUND, {}},
      {"read as a property",
       [&p](IUnknown* r, UINT& e) { return Invoke(r, {p.String(p.num), p.String(p.nam)}, e, DISPATCH_PROPERTYGET); },
       DISP_E_MEMBERNOTFOUND, {}},
      {"set as a property",
       [&p](IUnknown* r, UINT& e) { return Invoke(r, {p.String(p.num), p.String(p.nam)}, e, DISPATCH_PROPERTYPUT); },
       DISP_E_MEMBERNOTFOUND, {}},
      {"an interface identity other than IID_NULL",
       [&p](IUnknown* r, UINT& e) {
         return Invoke(r, {p.String(p.num), p.String(p.nam)}, e, DISPATCH_METHOD, kGetEntryId, {}, kInterfaceId);
       },
       DISP_E_UNKNOWNINTERFACE, {}},
      {"unknown method name",
       [](IUnknown* r, UINT&) {
         LPOLESTR names[] = {const_cast<LPOLESTR>(L"GetEntries")};
         DISPID id = 0;
         const HRESULT result = As<IDispatch>(r, IID_IDispatch)->GetIDsOfNames(IID_NULL, names, 1, 0x0409, &id);
         EXPECT_EQ(id, DISPID_UNKNOWN);
         return result;
       },
       DISP_E_UNKNOWNNAME, {}},
      {"unknown argument name",
       [](IUnknown* r, UINT&) {
         LPOLESTR names[] = {const_cast<LPOLESTR>(L"GetEntry"), const_cast<LPOLESTR>(L"number")};
         DISPID ids[2] = {};
         const HRESULT result = As<IDispatch>(r, IID_IDispatch)->GetIDsOfNames(IID_NULL, names, 2, 0x0409, ids);
         EXPECT_EQ(ids[0], kGetEntryId);
         EXPECT_EQ(ids[1], DISPID_UNKNOWN);
         return result;
       },
       DISP_E_UNKNOWNNAME, {}},
      {"unknown interface",
       [](IUnknown* r, UINT&) {
         void* object = reinterpret_cast<void*>(1);
         const HRESULT result = r->QueryInterface(IID_IClassFactory, &object);
         EXPECT_EQ(object, nullptr);
         return result;
       },
       E_NOINTERFACE, {}},
  };
}

TEST_F(RosterTest, BadCallsFailCleanlyShowNothingAndChangeNothing) {
  WriteDirectory(NumberedEntries(3));
  ComPtr<IUnknown> roster = NewRoster();
  Places places;
  for (const BadCall& bad : BadCalls(places)) {
    SCOPED_TRACE(bad.name);
    const BSTR nam = places.nam.get();
    const BSTR num = places.num.get();
    UINT argument_error = 0xDEAD;
    HRESULT result = E_PENDING;
    EXPECT_FALSE(CallWhile([&] { result = bad.call(roster.get(), argument_error); })) << "the dialog came up";
    EXPECT_EQ(result, bad.expected);
    if (bad.expected_argument_error) {
      EXPECT_EQ(argument_error, *bad.expected_argument_error);
    }
    if (result == E_POINTER) {
      EXPECT_FALSE(TakeErrorDescription().empty()) << "the error object says why";
    }
    EXPECT_EQ(places.nam.get(), nam);
    EXPECT_EQ(places.nam.view(), L"nam");
    EXPECT_EQ(places.num.get(), num);
    EXPECT_EQ(places.result, kNotWritten);
    EXPECT_EQ(places.number, 7);
  }
}

// Room for `count` elements that ends where readable memory ends: a read of one element more faults, so
// that a call that claims more than it passed shows whether anything read past what it passed.
template <typename Element>
class AtTheEndOfMemory {
 public:
  explicit AtTheEndOfMemory(size_t count) {
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    page_ = system.dwPageSize;
    pages_ = static_cast<BYTE*>(VirtualAlloc(nullptr, 2 * page_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    DWORD before = 0;
    if (pages_) VirtualProtect(pages_ + page_, page_, PAGE_NOACCESS, &before);
    elements_ = pages_ ? reinterpret_cast<Element*>(pages_ + page_) - count : nullptr;
  }
  ~AtTheEndOfMemory() {
    if (pages_) VirtualFree(pages_, 0, MEM_RELEASE);
  }
  AtTheEndOfMemory(const AtTheEndOfMemory&) = delete;
  AtTheEndOfMemory& operator=(const AtTheEndOfMemory&) = delete;

  Element* get() const { return elements_; }

 private:
  BYTE* pages_ = nullptr;
  size_t page_ = 0;
  Element* elements_ = nullptr;
};

// A late-bound call whose DISPPARAMS do not hold together, or whose kind or names do not fit GetEntry.
struct MalformedCall {
  const char* name;
  WORD flags;
  UINT passed;   // arguments really there, at the end of readable memory; none: a null array
  UINT claimed;  // cArgs
  std::vector<DISPID> named;  // named identities really there, likewise
  UINT claimed_named;         // cNamedArgs
  HRESULT expected;
  std::optional<UINT> expected_argument_error;
  const wchar_t* said;  // a part of the EXCEPINFO's description, for a refusal with one
};

const MalformedCall kMalformedCalls[] = {
    {"no DISPPARAMS at all", DISPATCH_METHOD, 0, 0, {}, 0, E_INVALIDARG, {}, nullptr},
    {"two arguments counted and no array", DISPATCH_METHOD, 0, 2, {}, 0, E_INVALIDARG, {}, nullptr},
    {"two named arguments counted and no list of names", DISPATCH_METHOD, 2, 2, {}, 2, E_INVALIDARG, {}, nullptr},
    {"more named arguments than arguments", DISPATCH_METHOD, 2, 2, {1, 0}, 3, E_INVALIDARG, {}, nullptr},
    {"three arguments counted, two passed", DISPATCH_METHOD, 2, 3, {}, 0, DISP_E_BADPARAMCOUNT, {}, L"passed 3."},
    {"a count far beyond the array", DISPATCH_METHOD, 2, 0x10000000, {}, 0, DISP_E_BADPARAMCOUNT, {},
     L"takes two arguments"},
    {"no arguments", DISPATCH_METHOD, 0, 0, {}, 0, DISP_E_BADPARAMCOUNT, {}, L"passed 0."},
    {"one argument", DISPATCH_METHOD, 1, 1, {}, 0, DISP_E_BADPARAMCOUNT, {}, L"passed 1."},
    {"one name twice", DISPATCH_METHOD, 2, 2, {0, 0}, 2, DISP_E_PARAMNOTFOUND, 1, nullptr},
    {"an unknown name", DISPATCH_METHOD, 2, 2, {1, 2}, 2, DISP_E_PARAMNOTFOUND, 1, nullptr},
    {"DISPID_PROPERTYPUT among the names", DISPATCH_METHOD, 2, 2, {DISPID_PROPERTYPUT, 0}, 2, DISP_E_PARAMNOTFOUND, 0,
     nullptr},
    {"a name for the place the other argument fills", DISPATCH_METHOD, 2, 2, {0}, 1, DISP_E_PARAMNOTFOUND, 0, nullptr},
    {"set as a property, its value named as a property's", DISPATCH_PROPERTYPUT, 1, 1, {DISPID_PROPERTYPUT}, 1,
     DISP_E_MEMBERNOTFOUND, {}, nullptr},
    {"set by reference as a property", DISPATCH_PROPERTYPUTREF, 1, 1, {DISPID_PROPERTYPUT}, 1, DISP_E_MEMBERNOTFOUND,
     {}, nullptr},
    {"no kind of call", 0, 2, 2, {}, 0, E_INVALIDARG, {}, nullptr},
    {"a kind of call the platform has not", DISPATCH_METHOD | 0x10, 2, 2, {}, 0, E_INVALIDARG, {}, nullptr},
};

// Each is refused before anything reads past what it passed: the host lives, the dialog never shows and
// nothing the arguments point at changes.
TEST_F(RosterTest, MalformedLateBoundCallsAreRefusedForWhatTheyAre) {
  WriteDirectory(NumberedEntries(3));
  ComPtr<IDispatch> dispatch = As<IDispatch>(NewRoster().get(), IID_IDispatch);
  ASSERT_TRUE(dispatch);
  Places places;
  for (const MalformedCall& call : kMalformedCalls) {
    SCOPED_TRACE(call.name);
    const AtTheEndOfMemory<VARIANTARG> arguments(call.passed);
    const AtTheEndOfMemory<DISPID> named(call.named.size());
    ASSERT_TRUE(arguments.get() && named.get());
    for (UINT index = 0; index < call.passed; ++index) {
      arguments.get()[index] = places.String(index % 2 == 0 ? places.num : places.nam);
    }
    std::copy(call.named.begin(), call.named.end(), named.get());
    DISPPARAMS passed = {call.passed ? arguments.get() : nullptr, call.named.empty() ? nullptr : named.get(),
                         call.claimed, call.claimed_named};
    const bool no_parameters = std::string_view(call.name) == "no DISPPARAMS at all";
    const BSTR nam = places.nam.get();
    const BSTR num = places.num.get();
    UINT argument_error = 0xDEAD;
    Outcome outcome;
    EXPECT_FALSE(CallWhile([&] {
      Variant value;
      ExcepInfo exception;
      const HRESULT invoked = dispatch->Invoke(kGetEntryId, IID_NULL, 0x0409, call.flags,
                                               no_parameters ? nullptr : &passed, value.Receive(), exception.Receive(),
                                               &argument_error);
      TakeInvokeOutcome(invoked, value, exception, outcome);
    })) << "the dialog came up";
    EXPECT_EQ(outcome.result, call.expected);
    if (call.expected_argument_error) {
      EXPECT_EQ(argument_error, *call.expected_argument_error);
    }
    if (call.said) {
      EXPECT_NE(outcome.error_text.find(call.said), std::wstring::npos) << Utf8(outcome.error_text);
    }
    EXPECT_EQ(outcome.flag, kNotWritten);
    EXPECT_EQ(places.nam.get(), nam);
    EXPECT_EQ(places.num.get(), num);
  }
}

// One variable passed for both arguments ends with the number, whichever way it is passed and whatever it
// held, as through the function table, which stores the name and then the number into the one place.
TEST_F(RosterTest, OneVariableForBothArgumentsEndsWithTheNumber) {
  WriteDirectory(NumberedEntries(3));
  ComPtr<IUnknown> roster = NewRoster();
  // Both arguments a reference to `variable`, or to its string; named in `named` order when given.
  const auto invoke = [&](VARTYPE reference, VARIANT* variable, std::vector<DISPID> named) {
    VARIANTARG arguments[2];
    for (VARIANTARG& argument : arguments) {
      V_VT(&argument) = VT_BYREF | reference;
      if (reference == VT_VARIANT) {
        V_VARIANTREF(&argument) = variable;
      } else {
        V_BSTRREF(&argument) = &V_BSTR(variable);
      }
    }
    DISPPARAMS passed = {arguments, named.empty() ? nullptr : named.data(), 2, static_cast<UINT>(named.size())};
    Variant value;
    ExcepInfo exception;
    return As<IDispatch>(roster.get(), IID_IDispatch)
        ->Invoke(kGetEntryId, IID_NULL, 0x0409, DISPATCH_METHOD, &passed, value.Receive(), exception.Receive(),
                 nullptr);
  };
  struct Case {
    const char* name;
    bool holds_a_string;  // at first; Empty otherwise
    std::function<HRESULT(VARIANT* variable)> call;
  };
  const Case cases[] = {
      {"a string through the function table", true,
       [&](VARIANT* variable) {
         VARIANT_BOOL flag = kNotWritten;
         return As<_Roster>(roster.get(), kInterfaceId)->GetEntry(&V_BSTR(variable), &V_BSTR(variable), &flag);
       }},
      {"a string by reference", true, [&](VARIANT* variable) { return invoke(VT_BSTR, variable, {}); }},
      {"a variable holding a string", true, [&](VARIANT* variable) { return invoke(VT_VARIANT, variable, {}); }},
      {"a variable never assigned", false, [&](VARIANT* variable) { return invoke(VT_VARIANT, variable, {}); }},
      {"a variable never assigned, named number first", false,
       [&](VARIANT* variable) { return invoke(VT_VARIANT, variable, {1, 0}); }},
  };
  for (const Case& passing : cases) {
    SCOPED_TRACE(passing.name);
    Variant variable;
    VARIANT* place = variable.Receive();
    if (passing.holds_a_string) {
      V_VT(place) = VT_BSTR;
      V_BSTR(place) = SysAllocString(L"held");
    }
    HRESULT result = E_PENDING;
    std::wstring number_on_view;
    EXPECT_TRUE(CallWhile([&] { result = passing.call(place); },
                          [&](const DialogWindow& dialog) {
                            number_on_view = dialog.Now().number;
                            EXPECT_TRUE(DialogWindow::Press(dialog.accept()));
                          }));
    EXPECT_EQ(result, S_OK);
    ASSERT_EQ(variable.type(), VT_BSTR);
    EXPECT_EQ(Utf8(std::wstring(V_BSTR(&variable.get()), SysStringLen(V_BSTR(&variable.get())))),
              Utf8(number_on_view));
  }
}

// A second GetEntry from a handler that runs while the dialog is on view, on the dialog's own thread.
TEST_F(RosterTest, AReentrantCallFailsWithItsOwnReasonAndTheFirstCallGoesOn) {
  WriteDirectory(NumberedEntries(3));
  ComPtr<IUnknown> first = NewRoster();
  ComPtr<IUnknown> second = NewRoster();
  Bstr nam;
  Bstr num;
  const Outcome outcome = Call(kThroughTable, first.get(), nam, num, [&](const DialogWindow& dialog) {
    for (const Way& way : kWays) {
      SCOPED_TRACE(way.name);
      Bstr inner_nam(L"inner");
      const BSTR passed = inner_nam.get();
      Bstr inner_num;
      Outcome inner;
      ASSERT_TRUE(gui_.Run([&] { inner = way.call(second.get(), inner_nam, inner_num); }));
      EXPECT_EQ(inner.result, kDialogAlreadyOpen);
      EXPECT_NE(inner.error_text.find(L"already open"), std::wstring::npos) << Utf8(inner.error_text);
      EXPECT_EQ(inner_nam.get(), passed);
      EXPECT_EQ(inner_num.get(), nullptr);
      EXPECT_TRUE(dialog.Visible()) << "the first showing goes on";
    }
    EXPECT_TRUE(DialogWindow::Press(dialog.accept()));
  });
  EXPECT_EQ(outcome.result, S_OK);
  EXPECT_EQ(nam.view(), NameOf(0));
}

// A caller that lets go of its object during the showing, and frees unused libraries there: the call
// holds the library and its dialog until it has returned.
TEST_F(RosterTest, ReleasingTheObjectDuringTheShowingKeepsTheLibraryUntilTheCallEnds) {
  WriteDirectory(NumberedEntries(3));
  ComPtr<IUnknown> roster = NewRoster();
  ComPtr<_Roster> table = As<_Roster>(roster.get(), kInterfaceId);
  roster.Reset();
  Bstr nam;
  Bstr num;
  HRESULT result = E_PENDING;
  VARIANT_BOOL flag = kNotWritten;
  _Roster* raw = table.get();
  EXPECT_TRUE(CallWhile([&] { result = raw->GetEntry(nam.InOut(), num.InOut(), &flag); },
                        [&](const DialogWindow& dialog) {
                          ASSERT_TRUE(gui_.Run([&] {
                            table.Reset();
                            CoFreeUnusedLibraries();
                          }));
                          EXPECT_NE(LoadedRoster(), nullptr);
                          EXPECT_TRUE(dialog.Visible());
                          ASSERT_TRUE(dialog.ScrollDownTo(NameOf(1)));
                          EXPECT_TRUE(DialogWindow::Press(dialog.accept()));
                        }));
  EXPECT_EQ(result, S_OK);
  EXPECT_EQ(flag, -1);
  EXPECT_EQ(nam.view(), NameOf(1));
}

// --- Another apartment ---

// A call from a multithreaded-apartment thread reaches the object through the registered type library's
// marshaling, and the dialog runs on the object's own thread, which keeps pumping.
TEST_F(RosterTest, ACallFromTheMultithreadedApartmentRunsTheDialogOnTheObjectsThread) {
  WriteDirectory(NumberedEntries(3));
  ComPtr<IUnknown> roster = NewRoster();
  ComPtr<_Roster> table = As<_Roster>(roster.get(), kInterfaceId);
  ComPtr<IStream> stream;
  ASSERT_EQ(CoMarshalInterThreadInterfaceInStream(kInterfaceId, table.get(), stream.Receive()), S_OK);

  HRESULT result = E_PENDING;
  VARIANT_BOOL flag = kNotWritten;
  std::wstring name;
  std::wstring number;
  bool through_proxy = false;
  DWORD dialog_thread = 0;
  const bool shown = CallWhile(
      [&] {
        std::atomic<bool> done = false;
        std::thread caller([&] {
          {
            ComApartment apartment(COINIT_MULTITHREADED);
            ComPtr<_Roster> proxy;
            if (SUCCEEDED(CoGetInterfaceAndReleaseStream(stream.Detach(), kInterfaceId, proxy.ReceiveVoid()))) {
              through_proxy = proxy.get() != table.get();
              Bstr nam(L"from afar");
              Bstr num;
              result = proxy->GetEntry(nam.InOut(), num.InOut(), &flag);
              name = nam.view();
              number = num.view();
            }
          }
          // Only now: the proxy's release is a call into this thread's apartment as well, which must
          // keep serving its messages until it has been answered.
          done = true;
        });
        // The call comes in here, among this thread's messages.
        test_support::WaitUntil([&] { return done.load(); }, 3 * test_support::kDefaultWait);
        caller.join();
      },
      [&](const DialogWindow& dialog) {
        dialog_thread = GetWindowThreadProcessId(dialog.hwnd(), nullptr);
        ASSERT_TRUE(dialog.ScrollDownTo(NameOf(1)));
        EXPECT_TRUE(DialogWindow::Press(dialog.accept()));
      });
  EXPECT_TRUE(shown);
  EXPECT_TRUE(through_proxy);
  EXPECT_EQ(dialog_thread, GetCurrentThreadId()) << "the dialog belongs to the object's thread";
  EXPECT_EQ(result, S_OK);
  EXPECT_EQ(flag, -1);
  EXPECT_EQ(name, NameOf(1));
  EXPECT_EQ(number, NumberOf(1));
}

// --- Failures that say what failed ---

// Refuses the Telephone Book's window when it is about to be made, as a system short of window resources
// would.
LRESULT CALLBACK RefuseTheTelephoneBook(int code, WPARAM window, LPARAM details) {
  if (code == HCBT_CREATEWND) {
    const CREATESTRUCTW* creation = reinterpret_cast<CBT_CREATEWNDW*>(details)->lpcs;
    if (creation->lpszName && std::wstring_view(creation->lpszName) == L"Telephone Book") return 1;
  }
  return CallNextHookEx(nullptr, code, window, details);
}

constexpr wchar_t kFormsWindowClass[] = L"FormsToolkitForm";

// Each failure before the dialog shows comes back with a description of its own cause, and leaves nothing
// behind: the next call shows the dialog.
TEST_F(RosterTest, AShowingThatCannotStartSaysWhatFailedAndTheNextCallShows) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::function<void()> undo;
    std::optional<HRESULT> expected;  // none where the platform chooses the code
    std::vector<std::wstring> said;
  };
  WriteDirectory(NumberedEntries(3));
  ComPtr<IUnknown> roster = NewRoster();
  HHOOK hook = nullptr;
  const auto register_class = [] {
    WNDCLASSEXW taken{};
    taken.cbSize = sizeof taken;
    taken.lpfnWndProc = DefWindowProcW;
    taken.hInstance = LoadedRoster();
    taken.lpszClassName = kFormsWindowClass;
    ASSERT_NE(RegisterClassExW(&taken), 0);
  };
  const std::wstring setting = L"HKEY_CURRENT_USER\\Software\\RosterLib\\Database, value File";
  const Case cases[] = {
      {"the window class taken by another hand in the library's module", register_class,
       [] { UnregisterClassW(kFormsWindowClass, LoadedRoster()); }, HRESULT_FROM_WIN32(ERROR_CLASS_ALREADY_EXISTS),
       {L"window class could not be registered"}},
      {"the window refused",
       [&] { hook = SetWindowsHookExW(WH_CBT, RefuseTheTelephoneBook, nullptr, GetCurrentThreadId()); },
       [&] { UnhookWindowsHookEx(hook); }, std::nullopt, {L"window could not be made"}},
      {"a number in the setting", [] { directory_test::SetSettingToNumber(7); }, [&] { setting_->PointAt(path_); },
       E_DIRECTORY_SETTING_NOT_TEXT, {setting, L"holds no text"}},
      {"an empty setting", [] { directory_test::SetSetting(L""); }, [&] { setting_->PointAt(path_); },
       E_DIRECTORY_SETTING_EMPTY, {setting, L"is empty"}},
  };
  for (const Case& failure : cases) {
    SCOPED_TRACE(failure.name);
    failure.arrange();
    const test_support::ScopeExit undo(failure.undo);
    Bstr nam(L"untouched");
    Bstr num;
    Outcome outcome;
    EXPECT_FALSE(CallWhile([&] { outcome = kThroughTable.call(roster.get(), nam, num); })) << "the dialog came up";
    EXPECT_TRUE(FAILED(outcome.result));
    if (failure.expected) {
      EXPECT_EQ(outcome.result, *failure.expected);
    }
    for (const std::wstring& part : failure.said) {
      EXPECT_NE(outcome.error_text.find(part), std::wstring::npos) << Utf8(outcome.error_text);
    }
    EXPECT_EQ(outcome.error_text.find(L"memory"), std::wstring::npos) << Utf8(outcome.error_text);
    EXPECT_EQ(nam.view(), L"untouched");
  }
  Bstr nam;
  Bstr num;
  EXPECT_EQ(Call(kThroughTable, roster.get(), nam, num, Accept).flag, -1);
  EXPECT_EQ(nam.view(), NameOf(0));
}

// A string that cannot be made is a failure of memory, never an empty name handed back as if chosen.
// The first showing loads the dialog; the allocator then refuses the long name's copies.
TEST_F(RosterTest, AnEntryThatCannotBeCopiedIsNeverHandedBackEmpty) {
  const std::wstring long_name(3000, L'n');
  WriteDirectory(directory_test::EntryLine(long_name, L"555-0100"));
  ComPtr<IUnknown> roster = NewRoster();
  {
    Bstr nam;
    Bstr num;
    ASSERT_EQ(Call(kThroughTable, roster.get(), nam, num, Accept).flag, -1);
    ASSERT_EQ(nam.view(), long_name);
  }
  test_support::AllocatorSpy allocator;
  ASSERT_TRUE(allocator.registered());
  const size_t long_string = long_name.size() * sizeof(wchar_t);

  SCOPED_TRACE("the dialog's own copy at Accept refused: it says so, and the showing goes on");
  allocator.Refuse(long_string);
  Bstr nam(L"untouched");
  Bstr num;
  std::wstring said;
  Outcome outcome = Call(kThroughTable, roster.get(), nam, num, [&](const DialogWindow& dialog) {
    // Posted: the click's message box holds its handler until it is answered.
    PostMessageW(dialog.accept(), BM_CLICK, 0, 0);
    const HWND box = test_support::WaitForMessageBox(gui_.thread_id(), dialog.hwnd());
    ASSERT_NE(box, nullptr) << "no message box";
    said = test_support::MessageBoxText(box);
    test_support::AnswerMessageBox(box, IDOK);
    ASSERT_TRUE(test_support::WaitUntil([&] { return !IsWindow(box); }));
    EXPECT_TRUE(dialog.Visible());
    EXPECT_TRUE(DialogWindow::Press(dialog.cancel()));
  });
  EXPECT_EQ(allocator.refused(), 1);
  EXPECT_NE(said.find(L"not enough memory"), std::wstring::npos) << Utf8(said);
  EXPECT_EQ(outcome.result, S_OK);
  EXPECT_EQ(outcome.flag, 0) << "nothing was accepted";

  SCOPED_TRACE("the copy handed to the caller refused: the call fails for want of memory");
  allocator.Refuse(long_string, 1);
  outcome = Call(kThroughTable, roster.get(), nam, num, Accept);
  EXPECT_EQ(allocator.refused(), 2);
  EXPECT_EQ(outcome.result, E_OUTOFMEMORY);
  EXPECT_NE(outcome.error_text.find(L"not enough memory"), std::wstring::npos) << Utf8(outcome.error_text);
  EXPECT_EQ(nam.view(), L"untouched");
  EXPECT_EQ(num.get(), nullptr);
}

// --- The caller's strings and thread ---

TEST_F(RosterTest, AcceptFreesTheStringsTheCallerPassedIn) {
  WriteDirectory(NumberedEntries(3));
  ComPtr<IUnknown> roster = NewRoster();
  test_support::AllocatorSpy allocator;
  ASSERT_TRUE(allocator.registered());
  Bstr nam(L"passed name");
  Bstr num(L"passed number");
  const BSTR passed_name = nam.get();
  const BSTR passed_number = num.get();
  const Outcome outcome = Call(kThroughTable, roster.get(), nam, num, Accept);
  ASSERT_EQ(outcome.flag, -1);
  EXPECT_EQ(nam.view(), NameOf(0));
  EXPECT_TRUE(allocator.FreedBlockHolding(passed_name));
  EXPECT_TRUE(allocator.FreedBlockHolding(passed_number));
}

// The dialog's windows belong to the thread that made it: a call from another thread that does not go
// through COM's marshaling is refused there, with its reason, and shows nothing.
TEST_F(RosterTest, ACallOnAnotherThreadPastTheMarshalingIsRefusedWithItsReason) {
  WriteDirectory(NumberedEntries(3));
  ComPtr<IUnknown> roster = NewRoster();
  {
    Bstr nam;
    Bstr num;
    ASSERT_EQ(Call(kThroughTable, roster.get(), nam, num, Accept).flag, -1);
  }
  ComPtr<_Roster> table = As<_Roster>(roster.get(), kInterfaceId);
  Bstr nam(L"untouched");
  Bstr num;
  HRESULT result = E_PENDING;
  VARIANT_BOOL flag = kNotWritten;
  std::wstring said;
  bool shown = false;
  std::thread other([&] {
    const ComApartment apartment(COINIT_MULTITHREADED);
    result = table->GetEntry(nam.InOut(), num.InOut(), &flag);
    said = TakeErrorDescription();
    shown = static_cast<bool>(DialogWindow::Find());
  });
  other.join();
  EXPECT_EQ(result, RPC_E_WRONG_THREAD);
  EXPECT_NE(said.find(L"belongs to the thread"), std::wstring::npos) << Utf8(said);
  EXPECT_EQ(flag, 0);
  EXPECT_FALSE(shown);
  EXPECT_EQ(nam.view(), L"untouched");
  EXPECT_EQ(num.get(), nullptr);
}

// --- Unloading and loading again ---

// A host that frees unused libraries between uses loads the library afresh each time: what a load and
// its calls take, its unload gives back, so that a host can do it all day. Each cycle also makes a call
// whose error description cannot be made, so that the library throws and catches inside: a throw uses
// the runtime's thread-local exception state on every build. A hundred cycles tell one slot or handle a
// cycle, or a kilobyte of heap, from none.
TEST_F(RosterTest, EachLoadAnswerAndUnloadGivesBackItsSlotsHandlesAndHeap) {
  WriteDirectory(NumberedEntries(3));
  const auto cycle = [&] {
    {
      ComPtr<IUnknown> roster = NewRoster();
      Bstr nam;
      Bstr num;
      const Outcome outcome = Call(kThroughTable, roster.get(), nam, num,
                                   [](const DialogWindow& dialog) { EXPECT_TRUE(dialog.AcceptAndWait()); });
      EXPECT_EQ(outcome.flag, -1);
      // The description, of some ninety characters, is the only string of the call this long.
      test_support::AllocatorSpy allocator;
      allocator.Refuse(100);
      VARIANT_BOOL flag = kNotWritten;
      EXPECT_EQ(As<_Roster>(roster.get(), kInterfaceId)->GetEntry(nullptr, num.InOut(), &flag), E_POINTER);
      EXPECT_EQ(allocator.refused(), 1) << "the description was made after all";
    }
    CoFreeUnusedLibraries();
    EXPECT_EQ(LoadedRoster(), nullptr);
  };
  EXPECT_TRUE(test_support::GiveBackWhatTheyTake(cycle, {20, 100, 1024}));
}

}  // namespace
