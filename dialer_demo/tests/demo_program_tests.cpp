// The real demo.exe on the screen, before any click: its window and button in place at the display's
// resolution, its focus, its icon and its end.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <vector>

#include "demo_run.h"
#include "display.h"
#include "environment.h"
#include "gdi_object.h"
#include "gui_driver.h"
#include "loaded_library.h"
#include "screen_pixels.h"
#include "wait.h"
#include "window_fit.h"

namespace demo_test {
namespace {

using test_support::PixelsX;
using test_support::PixelsY;
using test_support::WaitUntil;

// The icon drawn at `size` pixels square on a background of `colour`.
std::vector<std::uint32_t> IconOn(HICON icon, int size, int colour) {
  // The result of DrawIconEx is handed back so that a failed drawing can be told from a finished
  // one.
  return test_support::DrawnPixels(size, size, [&](HDC dc) {
    const RECT all{0, 0, size, size};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(colour)));
    return DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL) != FALSE;
  });
}

// Whether the screen shows `icon`'s opaque pixels anywhere in the left end of `window`'s title bar.
bool TitleBarShows(HWND window, HICON icon, int size) {
  const std::vector<std::uint32_t> on_white = IconOn(icon, size, WHITE_BRUSH);
  const std::vector<std::uint32_t> on_black = IconOn(icon, size, BLACK_BRUSH);
  RECT frame;
  GetWindowRect(window, &frame);
  // The searched area starts at the frame's top left corner. For an icon of 16 pixels it is 64
  // wide and 48 high, which leaves room for the border and the gap before the icon.
  const int width = 4 * size;
  const int height = 3 * size;
  const std::vector<std::uint32_t> screen =
      test_support::ScreenPixels({frame.left, frame.top, frame.left + width, frame.top + height});
  if (on_white.empty() || on_black.empty() || screen.empty()) return false;
  // A pixel that differs on the two backgrounds is transparent and shows the title bar instead.
  const auto shown_at = [&](int left, int top) {
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const size_t at = static_cast<size_t>(y * size + x);
        if (on_white[at] != on_black[at]) continue;
        // The screen pixels lie row after row, `width` to a row: with a width of 64, top 2 and
        // left 3 begin at index 131.
        if (screen[static_cast<size_t>((top + y) * width + left + x)] != on_white[at]) return false;
      }
    }
    return true;
  };
  // The bounds keep the whole icon inside the area. With a size of 16, left runs from 0 to 48 and
  // top from 0 to 32.
  for (int top = 0; top + size <= height; ++top) {
    for (int left = 0; left + size <= width; ++left) {
      if (shown_at(left, top)) return true;
    }
  }
  return false;
}

// Where the twips put the window at a high resolution, part of it would lie off the screen: there it
// moves just inside the work area, on each axis on its own, and keeps its size.
TEST(DemoLayout, TheClientAreaHasItsTwipsSizeAtItsTwipsPlaceOrJustInsideTheWorkArea) {
  ASSERT_EQ(test_support::DisplayDpi(LOGPIXELSX), test_support::ExpectedDisplayDpi());
  DemoRun run;
  ASSERT_NE(run.form(), nullptr) << "no Form1";
  RECT client;
  GetClientRect(run.form(), &client);
  EXPECT_EQ(client.right, PixelsX(8430));
  EXPECT_EQ(client.bottom, PixelsY(4665));
  RECT frame;
  GetWindowRect(run.form(), &frame);
  POINT corner{0, 0};
  ClientToScreen(run.form(), &corner);
  RECT work;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  // The frame's far edge where the twips would put it.
  const LONG placed_right = PixelsX(2985) + frame.right - corner.x;
  const LONG placed_bottom = PixelsY(2730) + frame.bottom - corner.y;
  if (placed_right <= work.right) {
    EXPECT_EQ(corner.x, PixelsX(2985));
  } else {
    EXPECT_EQ(frame.right, work.right) << "moved just inside";
  }
  if (placed_bottom <= work.bottom) {
    EXPECT_EQ(corner.y, PixelsY(2730));
  } else {
    EXPECT_EQ(frame.bottom, work.bottom) << "moved just inside";
  }
  EXPECT_EQ(test_support::OffWorkArea(run.form()), "");
  EXPECT_TRUE(run.Close());
}

TEST(DemoLayout, PlaceCallSitsAtItsTwipsWithItsCaptionInsideIt) {
  DemoRun run;
  ASSERT_NE(run.go(), nullptr) << "no Form1 with a Place Call button";
  RECT button;
  GetWindowRect(run.go(), &button);
  MapWindowPoints(nullptr, run.form(), reinterpret_cast<POINT*>(&button), 2);
  EXPECT_EQ(button.left, PixelsX(3240));
  EXPECT_EQ(button.top, PixelsY(3600));
  EXPECT_EQ(button.right - button.left, PixelsX(1215));
  EXPECT_EQ(button.bottom - button.top, PixelsY(495));
  EXPECT_EQ(test_support::OutsideParent(run.go()), "");
  const GdiObject<HFONT> font(test_support::CreateFormsFont());
  EXPECT_EQ(test_support::ClippedText(run.go(), test_support::WindowText(run.go()), font.get()), "");
  EXPECT_TRUE(run.Close());
}

TEST(DemoProgram, TheWindowIsAnOrdinaryOneWithTheButtonFocusedAndClosingEndsTheProgram) {
  DemoRun run;
  ASSERT_NE(run.go(), nullptr) << "no Form1 with a Place Call button";
  EXPECT_EQ(test_support::WindowText(run.form()), L"Form1");
  EXPECT_EQ(test_support::WindowText(run.go()), L"Place Call");

  // An ordinary sizable top-level window with the usual title-bar buttons, in the task bar.
  const LONG style = GetWindowLongW(run.form(), GWL_STYLE);
  EXPECT_EQ(style & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
  EXPECT_FALSE(style & WS_CHILD);
  EXPECT_TRUE(GetWindowLongW(run.form(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
  EXPECT_EQ(GetWindow(run.form(), GW_OWNER), nullptr);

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

TEST(DemoProgram, TheTitleBarShowsTheProgramsOwnIcon) {
  DemoRun run;
  ASSERT_NE(run.form(), nullptr) << "no Form1";
  // Mapped for its resources alone; no code of the program runs in the test.
  const LoadedLibrary program(test_support::Environment(L"DEMO_EXE").c_str(), LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_TRUE(program);
  // The width of a small icon, the kind a title bar shows.
  const int size = GetSystemMetrics(SM_CXSMICON);
  const auto own = static_cast<HICON>(LoadImageW(program.get(), MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0));
  ASSERT_NE(own, nullptr);
  // Polled because the window may exist before its title bar is painted.
  EXPECT_TRUE(WaitUntil([&] { return TitleBarShows(run.form(), own, size); }))
      << "the title bar does not show icon group 1 of demo.exe";
  // Loaded without LR_SHARED, so the icon is the test's to destroy.
  DestroyIcon(own);
  EXPECT_TRUE(run.Close());
}

}  // namespace
}  // namespace demo_test
