// The harness itself: waits are bounded and child processes never outlive their owner.
#include <gtest/gtest.h>

#include "child_process.h"
#include "wait.h"

using namespace std::chrono_literals;
using test_support::ChildProcess;
using test_support::WaitUntil;

TEST(WaitUntil, GivesUpAfterTheLimit) {
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(WaitUntil([] { return false; }, 200ms));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, 200ms);
  EXPECT_LT(waited, 5s);
}

namespace {
bool g_posted_arrived = false;
LRESULT CALLBACK RecordPosted(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_APP) g_posted_arrived = true;
  return DefWindowProcW(window, message, wparam, lparam);
}
}  // namespace

TEST(WaitUntil, PumpsMessagesWhileItWaits) {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = RecordPosted;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = L"WaitUntilProbe";
  ASSERT_NE(RegisterClassW(&window_class), 0);
  HWND window = CreateWindowW(L"WaitUntilProbe", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              window_class.hInstance, nullptr);
  ASSERT_NE(window, nullptr);
  PostMessageW(window, WM_APP, 0, 0);
  // Only the pump inside WaitUntil can deliver the posted message.
  EXPECT_TRUE(WaitUntil([] { return g_posted_arrived; }, 5s));
  DestroyWindow(window);
}

TEST(ChildProcess, IsStoppedWhenItsOwnerGoesAway) {
  HANDLE duplicate = nullptr;
  {
    ChildProcess child(L"C:\\windows\\system32\\notepad.exe");
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), child.handle(), GetCurrentProcess(), &duplicate,
                                SYNCHRONIZE, FALSE, 0));
    EXPECT_FALSE(child.WaitForExit(100ms));
  }
  EXPECT_EQ(WaitForSingleObject(duplicate, 0), WAIT_OBJECT_0);
  CloseHandle(duplicate);
}

TEST(ChildProcess, ReportsTheExitCodeOfAProgramThatEnds) {
  ChildProcess child(L"C:\\windows\\system32\\cmd.exe /c exit 7");
  ASSERT_TRUE(child.started());
  ASSERT_TRUE(child.WaitForExit(10s));
  EXPECT_EQ(child.ExitCode(), 7u);
}
