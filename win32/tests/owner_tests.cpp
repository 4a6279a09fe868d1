// Each owner releases what it holds exactly once, hands it over on a move and takes nothing it was not given.
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "allocator_spy.h"
#include "bstr.h"
#include "com_apartment.h"
#include "com_ptr.h"
#include "excep_info.h"
#include "gdi_object.h"
#include "lent_description.h"
#include "loaded_library.h"
#include "local_memory.h"
#include "memory_dc.h"
#include "registry_key.h"
#include "screen_dc.h"
#include "unique_find.h"
#include "unique_handle.h"
#include "unique_window.h"
#include "variant.h"
#include "window_dc.h"

namespace {

// Gives each owner a real system resource or an object that counts its references, keeps the raw
// value aside, and asks the system or the counter afterwards whether the resource is still held.
// The window probe reports through two globals, so a test points one at its owner just before the
// destruction and clears it right after. The library tests rely on their DLL not being loaded
// beforehand, and the apartment test on a thread that is in no apartment yet, so whatever a test
// loads or joins has to be undone before it ends.
bool IsOpenHandle(HANDLE handle) {
  DWORD flags = 0;
  return GetHandleInformation(handle, &flags) != FALSE;
}

// Asks for no information, so the result says just whether the key is accepted. The call needs
// KEY_QUERY_VALUE, which KEY_READ in OpenSoftwareKey includes; a key opened without that right
// would look closed.
bool IsOpenKey(HKEY key) {
  return RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr) == ERROR_SUCCESS;
}

HKEY OpenSoftwareKey() {
  HKEY key = nullptr;
  // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile in a
  // function that returns one. On failure the caller gets null.
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, &key), ERROR_SUCCESS);
  return key;
}

}  // namespace

TEST(UniqueHandle, ClosesOnceAndHandsOverOnMove) {
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(event, nullptr);
  {
    UniqueHandle first(event);
    // Locals go in reverse order, so second closes the event first and first must then have
    // nothing left to close.
    UniqueHandle second(std::move(first));
    EXPECT_FALSE(first);
    EXPECT_EQ(second.get(), event);
    EXPECT_TRUE(IsOpenHandle(event));
  }
  // Asked straight after the block: Windows reuses handle values, and a handle opened in between
  // could make the closed one look open.
  EXPECT_FALSE(IsOpenHandle(event));
}

TEST(UniqueHandle, TakesInvalidHandleValueAsNone) {
  // Some calls report failure with INVALID_HANDLE_VALUE, others with null; the owner turns the
  // former into the latter, so one test of the owner covers both.
  UniqueHandle none(INVALID_HANDLE_VALUE);
  EXPECT_FALSE(none);
  EXPECT_EQ(none.get(), nullptr);
}

TEST(UniqueHandle, MoveAssignmentClosesWhatItHeld) {
  HANDLE old_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE new_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  UniqueHandle target(old_event);
  // The temporary dies at the end of this statement. That new_event is still open below shows the
  // assignment emptied it instead of copying its value.
  target = UniqueHandle(new_event);
  EXPECT_FALSE(IsOpenHandle(old_event));
  EXPECT_TRUE(IsOpenHandle(new_event));
}

TEST(UniqueFind, ClosesTheSearchOnceAndHandsItOverOnMove) {
  wchar_t folder[MAX_PATH + 1];
  ASSERT_NE(GetTempPathW(MAX_PATH + 1, folder), 0u);
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW((std::wstring(folder) + L"*").c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  {
    UniqueFind first(search);
    UniqueFind second(std::move(first));
    EXPECT_FALSE(first);
    EXPECT_EQ(second.get(), search);
    // The temporary folder holds at least "." and "..".
    EXPECT_TRUE(FindNextFileW(search, &found));
  }
  // Failure alone would not prove the search closed, since FindNextFileW also fails at the end of
  // a listing. The error code tells the two apart, and clearing it first keeps an older one from
  // passing for it.
  SetLastError(0);
  EXPECT_FALSE(FindNextFileW(search, &found));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(UniqueFind(INVALID_HANDLE_VALUE));
}

TEST(LocalMemory, FreesItsBlockOnceWhenItGoes) {
  // With LMEM_FIXED the result is the block's own address, which HeapValidate needs; a movable
  // block would give a handle instead.
  void* block = LocalAlloc(LMEM_FIXED, 64);
  ASSERT_NE(block, nullptr);
  {
    const LocalMemory owner(block);
    EXPECT_TRUE(HeapValidate(GetProcessHeap(), 0, block));
  }
  EXPECT_FALSE(HeapValidate(GetProcessHeap(), 0, block)) << "the block is still allocated";
}

TEST(RegistryKey, ClosesOnceAndReceiveClosesTheOldKey) {
  RegistryKey key(OpenSoftwareKey());
  const HKEY first = key.get();
  ASSERT_TRUE(IsOpenKey(first));
  // Receive closes the old key itself, before anything new is stored, so first must be checked
  // ahead of the next open.
  HKEY* place = key.Receive();
  EXPECT_FALSE(IsOpenKey(first));
  // The system may hand out the same value again for the new key.
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, place), ERROR_SUCCESS);
  const HKEY second = key.get();
  EXPECT_TRUE(IsOpenKey(second));
  RegistryKey moved(std::move(key));
  EXPECT_FALSE(key);
  moved.Close();
  EXPECT_FALSE(IsOpenKey(second));
}

namespace {

// An object that counts its references and says when the last one went.
class CountedObject : public IUnknown {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
  // Does not delete at zero: the objects live on the stack and the tests read the count after the
  // last reference is gone. One Release too many would wrap the unsigned count from 0 to
  // 4294967295 and fail the check for 0.
  ULONG STDMETHODCALLTYPE Release() override { return --references; }
  // Starts at the creator's own reference, which an owner takes over without an AddRef.
  ULONG references = 1;
};

}  // namespace

TEST(ComPtr, CountsEveryReferenceItTakesAndGives) {
  CountedObject object;
  {
    ComPtr<IUnknown> owner = ComPtr<IUnknown>::Adopt(&object);
    EXPECT_EQ(object.references, 1u);
    ComPtr<IUnknown> copy(owner);
    EXPECT_EQ(object.references, 2u);
    ComPtr<IUnknown> moved(std::move(copy));
    EXPECT_EQ(object.references, 2u);
    EXPECT_FALSE(copy);
    // Both sides hold the same object here. The assignment adds a reference before it releases the
    // old one, so the count goes 2, 3, 2 and cannot touch zero on the way.
    moved = owner;
    EXPECT_EQ(object.references, 2u);
    moved.Reset();
    EXPECT_EQ(object.references, 1u);
  }
  EXPECT_EQ(object.references, 0u);
}

TEST(ComPtr, ReceiveReleasesTheOldReferenceAndDetachHandsItOver) {
  CountedObject first;
  CountedObject second;
  ComPtr<IUnknown> owner = ComPtr<IUnknown>::Adopt(&first);
  IUnknown** place = owner.Receive();
  EXPECT_EQ(first.references, 0u);
  EXPECT_EQ(*place, nullptr);
  *place = &second;
  IUnknown* handed = owner.Detach();
  EXPECT_EQ(handed, &second);
  EXPECT_FALSE(owner);
  // Detach passes the reference on without a Release, so the count stays at the one the object
  // began with.
  EXPECT_EQ(second.references, 1u);
}

TEST(Bstr, NullIsEmptyAndCopiesAreTheirOwn) {
  Bstr none;
  EXPECT_EQ(none.get(), nullptr);
  EXPECT_EQ(none.view(), L"");
  EXPECT_EQ(none.length(), 0u);

  // The length is given because a view made from the bare literal would end at the NUL. The four
  // characters are a, the comma, the NUL and b, and the copy must keep the one behind the NUL.
  Bstr text(std::wstring_view(L"a,\0b", 4));
  EXPECT_EQ(text.length(), 4u);
  Bstr copy(text);
  EXPECT_NE(copy.get(), text.get());
  EXPECT_EQ(copy.view(), text.view());

  BSTR handed = text.Release();
  EXPECT_EQ(text.get(), nullptr);
  Bstr taken;
  taken.Reset(handed);
  EXPECT_EQ(taken.view(), copy.view());

  BSTR* place = taken.Receive();
  EXPECT_EQ(*place, nullptr) << "Receive frees what was held";
  *place = SysAllocString(L"new");
  EXPECT_EQ(taken.view(), L"new");

  BSTR* in_out = taken.InOut();
  EXPECT_EQ(taken.view(), L"new") << "InOut keeps what is held";
  // Plays the callee of an in/out parameter, which frees the string it was given and puts its own
  // in that place.
  SysFreeString(*in_out);
  *in_out = SysAllocString(L"replaced");
  EXPECT_EQ(taken.view(), L"replaced");
}

// An empty string in the place of one that could not be made would read as a text that was never there.
TEST(Bstr, ACopyTheAllocatorRefusesThrowsAndLeavesTheTargetAsItWas) {
  // Declared before the spy and so destroyed after it: the thread stays in its apartment for the
  // spy's whole life.
  const ComApartment apartment(COINIT_APARTMENTTHREADED);
  const std::wstring long_text(4000, L'x');
  Bstr source(long_text);
  Bstr target(L"kept");
  test_support::AllocatorSpy refusing;
  ASSERT_TRUE(refusing.registered());
  // 4000 characters of 2 bytes make 8000 bytes. Source and target must exist by now, since a text
  // of this size can no longer be made.
  refusing.Refuse(long_text.size() * sizeof(wchar_t));
  EXPECT_THROW(Bstr{std::wstring_view(long_text)}, std::bad_alloc);
  // The assignment allocates the copy before Reset frees the held string, so the throw comes while
  // target is still untouched.
  EXPECT_THROW(target = source, std::bad_alloc);
  EXPECT_EQ(target.view(), L"kept");
  EXPECT_EQ(refusing.refused(), 2);
}

TEST(LoadedLibrary, LoadsFromTheFoldersItsFlagsNameAndNoOther) {
  // A system library that nothing else in this process loads.
  constexpr wchar_t kLibrary[] = L"tapi32.dll";
  // GetModuleHandleW adds no reference, so it can watch the library without keeping it loaded. A
  // copy loaded earlier would still be there at the last check, whatever the owner did.
  ASSERT_EQ(GetModuleHandleW(kLibrary), nullptr);
  EXPECT_FALSE(LoadedLibrary(kLibrary, LOAD_LIBRARY_SEARCH_APPLICATION_DIR)) << "not beside the test program";
  {
    const LoadedLibrary library(kLibrary, LOAD_LIBRARY_SEARCH_SYSTEM32);
    ASSERT_TRUE(library);
    EXPECT_EQ(GetModuleHandleW(kLibrary), library.get());
  }
  EXPECT_EQ(GetModuleHandleW(kLibrary), nullptr);
}

TEST(LoadedLibrary, ByBareNameSkipsTheCurrentFolderThatAPlainSearchWouldTake) {
  wchar_t planted[MAX_PATH] = L"";
  ASSERT_GT(GetEnvironmentVariableW(L"PLANTED_LIBRARY", planted, MAX_PATH), 0u);
  std::wstring folder(planted);
  // Cuts the file name off: C:\\a\\b.dll leaves C:\\a. The variable must hold a path with a
  // separator; without one the position is npos and resize throws.
  folder.resize(folder.find_last_of(L"\\/"));
  wchar_t previous[MAX_PATH] = L"";
  GetCurrentDirectoryW(MAX_PATH, previous);
  ASSERT_TRUE(SetCurrentDirectoryW(folder.c_str()));
  // Has to come before the plain load below, because a library already in memory can satisfy a
  // bare name without any search.
  EXPECT_FALSE(LoadedLibrary(L"planted_library.dll"));
  // The plain search takes the current folder: the library is there to be found.
  const HMODULE found = LoadLibraryW(L"planted_library.dll");
  EXPECT_NE(found, nullptr);
  if (found) FreeLibrary(found);
  // The current folder belongs to the whole process, so later tests would inherit the change.
  SetCurrentDirectoryW(previous);
}

TEST(GdiObject, DeletesOnceOnReset) {
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  // GetObjectType gives 0 for a value that is no live GDI object, so the same call shows the brush
  // alive here and gone below.
  ASSERT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
  GdiObject<HBRUSH> owner(brush);
  GdiObject<HBRUSH> moved(std::move(owner));
  EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
  moved.Reset();
  EXPECT_EQ(GetObjectType(brush), 0u);
}

TEST(ScreenDc, GivesTheScreensDeviceContext) {
  ScreenDc screen;
  ASSERT_TRUE(screen);
  EXPECT_GT(GetDeviceCaps(screen.get(), LOGPIXELSX), 0);
}

TEST(MemoryDc, IsDeletedWhenItGoes) {
  HDC dc = nullptr;
  {
    // A null device context asks for one compatible with the screen.
    MemoryDc memory(nullptr);
    ASSERT_TRUE(memory);
    dc = memory.get();
    EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_MEMDC));
  }
  EXPECT_EQ(GetObjectType(dc), 0u);
}

namespace {

HWND g_window_seen_in_destroy = nullptr;
UniqueWindow* g_owner_under_test = nullptr;

LRESULT CALLBACK RecordOwnerDuringDestroy(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // The null check lets other tests use the same window class without recording anything.
  if (message == WM_DESTROY && g_owner_under_test) g_window_seen_in_destroy = g_owner_under_test->get();
  return DefWindowProcW(window, message, wparam, lparam);
}

HWND CreateProbeWindow() {
  // A static local registers the class once per process; registering the same name again would
  // fail.
  static const ATOM window_class = [] {
    WNDCLASSW description{};
    description.lpfnWndProc = RecordOwnerDuringDestroy;
    description.hInstance = GetModuleHandleW(nullptr);
    description.lpszClassName = L"UniqueWindowProbe";
    return RegisterClassW(&description);
  }();
  EXPECT_NE(window_class, 0);
  return CreateWindowW(L"UniqueWindowProbe", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                       GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

TEST(UniqueWindow, DestroysOnceAndKeepsTheHandleWhileTheWindowGoes) {
  UniqueWindow owner(CreateProbeWindow());
  const HWND window = owner.get();
  ASSERT_TRUE(IsWindow(window));
  g_owner_under_test = &owner;
  // DestroyWindow sends WM_DESTROY before it returns, so the window procedure reads the owner in
  // the middle of this call. The owner must therefore give up its handle after the window is gone,
  // not before.
  owner.Destroy();
  g_owner_under_test = nullptr;
  EXPECT_EQ(g_window_seen_in_destroy, window);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(owner);
}

TEST(UniqueWindow, ForgetLeavesTheWindowAlone) {
  HWND window = CreateProbeWindow();
  {
    UniqueWindow owner(window);
    owner.Forget();
  }
  EXPECT_TRUE(IsWindow(window));
  // The owner's destructor has already run with nothing to destroy, which leaves the window to the
  // test.
  DestroyWindow(window);
}

TEST(Variant, ClearsWhatItHoldsAndHandsItsStringOver) {
  Variant value;
  EXPECT_EQ(value.type(), VT_EMPTY);
  VARIANT* place = value.Receive();
  V_VT(place) = VT_BSTR;
  V_BSTR(place) = SysAllocString(L"held");
  // The string moves out and the VARIANT becomes VT_EMPTY, so that the two owners do not both free
  // it.
  Bstr taken = value.TakeString();
  EXPECT_EQ(taken.view(), L"held");
  EXPECT_EQ(value.type(), VT_EMPTY);
  EXPECT_EQ(value.TakeString().get(), nullptr) << "an empty VARIANT gives no string";

  // Receive clears an object reference it held: the object sees its last reference go.
  CountedObject object;
  place = value.Receive();
  V_VT(place) = VT_UNKNOWN;
  // Stored without an AddRef: the VARIANT takes over the object's first reference, and clearing it
  // brings the count from 1 to 0.
  V_UNKNOWN(place) = &object;
  value.Receive();
  EXPECT_EQ(object.references, 0u);
  EXPECT_EQ(value.type(), VT_EMPTY);
}

namespace {

int g_fills = 0;

HRESULT STDAPICALLTYPE FillSource(EXCEPINFO* deferred) {
  ++g_fills;
  deferred->bstrSource = SysAllocString(L"filled");
  return S_OK;
}

}  // namespace

TEST(ExcepInfo, FreesItsStringsAndCompletesADeferredFill) {
  ExcepInfo info;
  EXCEPINFO* place = info.Receive();
  place->bstrDescription = SysAllocString(L"later");
  place->pfnDeferredFillIn = FillSource;
  // Reading the source goes through get(), which runs the fill first; the description set
  // beforehand must survive it.
  EXPECT_EQ(info.source(), L"filled");
  EXPECT_EQ(info.description(), L"later");
  EXPECT_EQ(info.source(), L"filled");
  // Three reads but one fill: get() clears the callback pointer before calling it.
  EXPECT_EQ(g_fills, 1) << "the fill runs once";
  EXPECT_EQ(info.Receive()->bstrSource, nullptr) << "Receive starts from nothing";
  EXPECT_EQ(info.description(), L"");
}

TEST(ComApartment, LeavesOnlyAnApartmentItJoined) {
  {
    ComApartment apartment(COINIT_APARTMENTTHREADED);
    ASSERT_EQ(apartment.result(), S_OK);
    ComApartment again(COINIT_APARTMENTTHREADED);
    // S_FALSE is a success too and needs a CoUninitialize of its own.
    EXPECT_EQ(again.result(), S_FALSE);
    ComApartment other(COINIT_MULTITHREADED);
    EXPECT_EQ(other.result(), RPC_E_CHANGED_MODE) << "a failed join is not undone";
  }
  // Every successful join was undone: the thread may now take the other model.
  ComApartment multithreaded(COINIT_MULTITHREADED);
  // Had the S_FALSE join been left standing, the thread would still be single-threaded and this
  // would be RPC_E_CHANGED_MODE.
  EXPECT_EQ(multithreaded.result(), S_OK);
  // Leave also marks the join as failed, so the destructor at the end of the test does not call
  // CoUninitialize a second time.
  multithreaded.Leave();
  ComApartment single(COINIT_APARTMENTTHREADED);
  EXPECT_EQ(single.result(), S_OK);
}

TEST(LoadedLibrary, FreesItsReferenceOnceAndFindsExports) {
  // A system library loaded by nothing else in the test: it goes when the owner lets go.
  const wchar_t* name = L"msacm32.dll";
  ASSERT_EQ(GetModuleHandleW(name), nullptr);
  {
    LoadedLibrary library(name);
    ASSERT_TRUE(library);
    // The routine's address is compared and never called, so void() need not match its real
    // signature.
    EXPECT_NE(library.Export<void()>("acmGetVersion"), nullptr);
    EXPECT_EQ(library.Export<void()>("NoSuchExport"), nullptr);
    LoadedLibrary moved(std::move(library));
    EXPECT_FALSE(library);
    EXPECT_EQ(GetModuleHandleW(name), moved.get());
  }
  EXPECT_EQ(GetModuleHandleW(name), nullptr);
}

namespace {

// A lender that counts what it lends and what comes back.
struct Lender {
  ULONG AddRef() { return ++references; }
  ULONG Release() { return --references; }
  void GiveBack(int* description) {
    EXPECT_EQ(description, &lent);
    ++given_back;
  }
  int lent = 7;
  int given_back = 0;
  ULONG references = 1;
};

}  // namespace

TEST(LentDescription, GivesTheDescriptionBackOnceAndHoldsItsLenderMeanwhile) {
  Lender lender;
  {
    LentDescription<Lender, int, &Lender::GiveBack> description;
    EXPECT_FALSE(description);
    *description.Receive(&lender) = &lender.lent;
    EXPECT_EQ(lender.references, 2u);
    EXPECT_EQ(*description, 7);
    *description.Receive(&lender) = &lender.lent;
    EXPECT_EQ(lender.given_back, 1) << "a second Receive gives the first back";
    // The second Receive releases the lender and then adds a reference again, 2 to 1 to 2, so the
    // count shows one loan, not two.
    EXPECT_EQ(lender.references, 2u);
  }
  EXPECT_EQ(lender.given_back, 2);
  EXPECT_EQ(lender.references, 1u);
}

TEST(LentDescription, GivesATypeLibrarysAttributesBack) {
  ComPtr<ITypeLib> library;
  ASSERT_EQ(LoadTypeLibEx(L"stdole2.tlb", REGKIND_NONE, library.Receive()), S_OK);
  LibAttr attributes;
  // Receive runs before GetLibAttr, as its argument, so the lender is already held when the
  // description arrives.
  ASSERT_EQ(library->GetLibAttr(attributes.Receive(library.get())), S_OK);
  EXPECT_EQ(attributes->wMajorVerNum, 2);
  ComPtr<ITypeInfo> info;
  ASSERT_EQ(library->GetTypeInfoOfGuid(IID_IDispatch, info.Receive()), S_OK);
  TypeAttr type;
  ASSERT_EQ(info->GetTypeAttr(type.Receive(info.get())), S_OK);
  EXPECT_EQ(type->guid, IID_IDispatch);
  FuncDesc function;
  ASSERT_EQ(info->GetFuncDesc(0, function.Receive(info.get())), S_OK);
  Bstr name;
  ASSERT_EQ(info->GetDocumentation(function->memid, name.Receive(), nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(name.view(), L"GetTypeInfoCount");
  // The one parameter is the pointer through which GetTypeInfoCount returns its count.
  EXPECT_EQ(function->cParams, 1);
}

TEST(WindowDc, GivesTheDeviceContextOfItsWindow) {
  UniqueWindow window(CreateProbeWindow());
  // Declared after the window, so the device context goes while its window still exists.
  WindowDc dc(window.get());
  ASSERT_TRUE(dc);
  EXPECT_EQ(WindowFromDC(dc.get()), window.get());
}
