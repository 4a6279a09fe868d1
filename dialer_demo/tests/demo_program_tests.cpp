// The real demo.exe on the screen, before any click: its window, its button and its end.
#include <gtest/gtest.h>

#include <windows.h>

#include "demo_run.h"
#include "gui_driver.h"
#include "wait.h"

namespace demo_test {
namespace {

using test_support::WaitUntil;

int DotsPerInch(int axis) {
  HDC screen = GetDC(nullptr);
  const int dots = GetDeviceCaps(screen, axis);
  ReleaseDC(nullptr, screen);
  return dots;
}
int PixelsX(int twips) { return MulDiv(twips, DotsPerInch(LOGPIXELSX), 1440); }
int PixelsY(int twips) { return MulDiv(twips, DotsPerInch(LOGPIXELSY), 1440); }

TEST(DemoProgram, TheWindowSitsAtItsTwipsWithTheButtonFocusedAndClosingEndsTheProgram) {
  DemoRun run;
  ASSERT_NE(run.go(), nullptr) << "no Form1 with a Place Call button";
  EXPECT_EQ(test_support::WindowText(run.form()), L"Form1");
  RECT client;
  GetClientRect(run.form(), &client);
  POINT corner{0, 0};
  ClientToScreen(run.form(), &corner);
  EXPECT_EQ(corner.x, PixelsX(2985));
  EXPECT_EQ(corner.y, PixelsY(2730));
  EXPECT_EQ(client.right, PixelsX(8430));
  EXPECT_EQ(client.bottom, PixelsY(4665));

  // An ordinary sizable top-level window with the usual title-bar buttons, in the task bar.
  const LONG style = GetWindowLongW(run.form(), GWL_STYLE);
  EXPECT_EQ(style & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
  EXPECT_FALSE(style & WS_CHILD);
  EXPECT_TRUE(GetWindowLongW(run.form(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
  EXPECT_EQ(GetWindow(run.form(), GW_OWNER), nullptr);

  RECT button;
  GetWindowRect(run.go(), &button);
  MapWindowPoints(nullptr, run.form(), reinterpret_cast<POINT*>(&button), 2);
  EXPECT_EQ(button.left, PixelsX(3240));
  EXPECT_EQ(button.top, PixelsY(3600));
  EXPECT_EQ(button.right - button.left, PixelsX(1215));
  EXPECT_EQ(button.bottom - button.top, PixelsY(495));
  EXPECT_TRUE(GetWindowLongW(run.go(), GWL_STYLE) & WS_TABSTOP);
  EXPECT_EQ(GetWindow(run.go(), GW_HWNDNEXT), nullptr) << "the button is the window's only control";
  GUITHREADINFO thread{};
  thread.cbSize = sizeof thread;
  EXPECT_TRUE(WaitUntil([&] {
    GetGUIThreadInfo(GetWindowThreadProcessId(run.form(), nullptr), &thread);
    return thread.hwndFocus == run.go();
  })) << "Place Call holds the focus when the window opens";

  EXPECT_TRUE(run.Close());
}

}  // namespace
}  // namespace demo_test
