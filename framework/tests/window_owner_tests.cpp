// The object behind a window: found from its window while both live, and never reached through the
// window once the object is gone.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "framework.h"
#include "scope_guard.h"

namespace {

// The owner that the last messages of `g_watched` find, noted before the window procedure runs.
HWND g_watched = nullptr;
std::vector<std::pair<UINT, CWnd*>> g_owners_found;

LRESULT CALLBACK NoteOwner(int code, WPARAM same_thread, LPARAM message) {
  const auto* sent = reinterpret_cast<const CWPSTRUCT*>(message);
  if (code == HC_ACTION && sent->hwnd == g_watched && (sent->message == WM_DESTROY || sent->message == WM_NCDESTROY))
    g_owners_found.emplace_back(sent->message, CWnd::FromHandlePermanent(sent->hwnd));
  return CallNextHookEx(nullptr, code, same_thread, message);
}

TEST(WindowOwner, AnObjectDeletedWhileItsWindowLivesLeavesTheWindowsLastMessagesWithoutAnOwner) {
  HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, NoteOwner, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  const test_support::ScopeExit unhook([&] {
    UnhookWindowsHookEx(hook);
    g_watched = nullptr;
  });
  auto object = std::make_unique<CWnd>();
  ASSERT_TRUE(object->CreateEx(0, framework::FrameOrViewClass(nullptr), L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
  g_watched = object->m_hWnd;
  ASSERT_EQ(CWnd::FromHandlePermanent(g_watched), object.get());
  object.reset();
  EXPECT_FALSE(IsWindow(g_watched)) << "the object took its window with it";
  const std::vector<std::pair<UINT, CWnd*>> expected = {{WM_DESTROY, nullptr}, {WM_NCDESTROY, nullptr}};
  EXPECT_EQ(g_owners_found, expected) << "a message found the deleted object through its window";
}

}  // namespace
