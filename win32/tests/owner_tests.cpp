// Each owner releases what it holds exactly once, hands it over on a move and takes nothing it was not given.
#include <gtest/gtest.h>

#include "bstr.h"
#include "com_ptr.h"
#include "gdi_object.h"
#include "memory_dc.h"
#include "registry_key.h"
#include "screen_dc.h"
#include "unique_handle.h"
#include "unique_window.h"

namespace {

bool IsOpenHandle(HANDLE handle) {
  DWORD flags = 0;
  return GetHandleInformation(handle, &flags) != FALSE;
}

bool IsOpenKey(HKEY key) {
  return RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                          nullptr, nullptr) == ERROR_SUCCESS;
}

HKEY OpenSoftwareKey() {
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, &key), ERROR_SUCCESS);
  return key;
}

}  // namespace

TEST(UniqueHandle, ClosesOnceAndHandsOverOnMove) {
  HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(event, nullptr);
  {
    UniqueHandle first(event);
    UniqueHandle second(std::move(first));
    EXPECT_FALSE(first);
    EXPECT_EQ(second.get(), event);
    EXPECT_TRUE(IsOpenHandle(event));
  }
  EXPECT_FALSE(IsOpenHandle(event));
}

TEST(UniqueHandle, TakesInvalidHandleValueAsNone) {
  UniqueHandle none(INVALID_HANDLE_VALUE);
  EXPECT_FALSE(none);
  EXPECT_EQ(none.get(), nullptr);
}

TEST(UniqueHandle, MoveAssignmentClosesWhatItHeld) {
  HANDLE old_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE new_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  UniqueHandle target(old_event);
  target = UniqueHandle(new_event);
  EXPECT_FALSE(IsOpenHandle(old_event));
  EXPECT_TRUE(IsOpenHandle(new_event));
}

TEST(RegistryKey, ClosesOnceAndReceiveClosesTheOldKey) {
  RegistryKey key(OpenSoftwareKey());
  const HKEY first = key.get();
  ASSERT_TRUE(IsOpenKey(first));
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
  ULONG STDMETHODCALLTYPE Release() override { return --references; }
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
  EXPECT_EQ(second.references, 1u);
}

TEST(Bstr, NullIsEmptyAndCopiesAreTheirOwn) {
  Bstr none;
  EXPECT_EQ(none.get(), nullptr);
  EXPECT_EQ(none.view(), L"");
  EXPECT_EQ(none.length(), 0u);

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
}

TEST(GdiObject, DeletesOnceOnReset) {
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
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

TEST(MemoryDc, IsDeletedOnceItsOwnerGoes) {
  HDC dc = nullptr;
  {
    MemoryDc memory;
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
  if (message == WM_DESTROY && g_owner_under_test) g_window_seen_in_destroy = g_owner_under_test->get();
  return DefWindowProcW(window, message, wparam, lparam);
}

HWND CreateProbeWindow() {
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
  DestroyWindow(window);
}
