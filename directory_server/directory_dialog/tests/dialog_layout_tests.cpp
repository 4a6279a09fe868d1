// The dialog's window, its eight controls in place at the display's DPI, and the tab order.
#include <string>

#include "dialog_fixture.h"
#include "display.h"
#include "utf8.h"
#include "window_fit.h"

namespace dialog_test {
namespace {

// Position and size are turned into pixels separately and then added, so the right edge of
// Expected(240, 360, 615, 255) is PixelsX(240) + PixelsX(615), which rounding can make differ from
// PixelsX(855).
RECT Expected(int left, int top, int width, int height) {
  const LONG l = test_support::PixelsX(left), t = test_support::PixelsY(top);
  return {l, t, l + test_support::PixelsX(width), t + test_support::PixelsY(height)};
}

// A child's rectangle in its parent's client coordinates.
RECT PlaceOf(HWND child) {
  RECT rect;
  GetWindowRect(child, &rect);
  // A RECT is two POINTs in a row, hence the 2; a null source window stands for screen
  // coordinates, which is what GetWindowRect gives.
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

std::wstring ClassOf(HWND window) {
  // Room for 31 characters and the terminator; if the call fails, the zeroed buffer gives an empty
  // string.
  wchar_t name[32] = {};
  GetClassNameW(window, name, 32);
  return name;
}

class DialogLayout : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // The expected places are worked out from the display's DPI, so it is checked first. A fatal
    // failure in SetUp keeps the test body from running, while TearDown still clears up.
    ASSERT_EQ(test_support::DisplayDpi(LOGPIXELSX), test_support::ExpectedDisplayDpi());
    ASSERT_EQ(test_support::DisplayDpi(LOGPIXELSY), test_support::ExpectedDisplayDpi());
  }
};

TEST_F(DialogLayout, WindowIsAFixedTelephoneBookOutOfTheTaskBarWithItsClientAreaInPlace) {
  WriteDirectory(NumberedEntries(3));
  ShowWhile([&] {
    OnGui([&] {
      HWND window = dialog_->hwnd();
      EXPECT_EQ(test_support::WindowText(window), L"Telephone Book");
      const LONG style = GetWindowLongW(window, GWL_STYLE);
      EXPECT_TRUE(style & WS_SYSMENU);
      EXPECT_TRUE(style & WS_CAPTION);
      EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
      EXPECT_TRUE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
      // An owned window gets no task bar button unless it has WS_EX_APPWINDOW, so the bit must be
      // clear and there must be an owner, itself hidden so that it shows no button either.
      EXPECT_FALSE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_APPWINDOW);
      HWND owner = GetWindow(window, GW_OWNER);
      EXPECT_TRUE(owner && !IsWindowVisible(owner));
      RECT client;
      GetClientRect(window, &client);
      // Moved to screen coordinates, as GetClientRect's own left and top are 0 and would say
      // nothing of where the window stands.
      MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
      const RECT expected = Expected(1140, 1380, 5535, 2400);
      EXPECT_TRUE(EqualRect(&client, &expected)) << client.left << "," << client.top << " " << client.right << ","
                                                 << client.bottom;
    });
  });
}

TEST_F(DialogLayout, EveryControlHasItsKindTextAndPlaceInPixelsAtTheDisplaysDpi) {
  WriteDirectory(NumberedEntries(3));
  struct Row {
    // Held by address, because the table is filled before the dialog is shown; hwnd() is asked for
    // only inside the script.
    forms::Control* control;
    const wchar_t* kind;
    std::wstring text;
    RECT place;
  };
  const Row rows[] = {
      {&dialog_->Label1, L"Static", L"Name:", Expected(240, 360, 615, 255)},
      {&dialog_->Label2, L"Static", L"Phone:", Expected(240, 960, 615, 255)},
      {&dialog_->Aname, L"Edit", NameOf(0), Expected(1080, 360, 3255, 285)},
      {&dialog_->Phone, L"Edit", NumberOf(0), Expected(1080, 960, 3255, 285)},
      {&dialog_->Accept, L"Button", L"Accept", Expected(840, 1680, 975, 495)},
      {&dialog_->Add, L"Button", L"Add", Expected(2280, 1680, 975, 495)},
      {&dialog_->Cancel, L"Button", L"Cancel", Expected(3720, 1680, 975, 495)},
      // Its text is the name screen readers give it; a scroll bar shows no text.
      {&dialog_->VScroll1, L"ScrollBar", L"Entry", Expected(5040, 120, 255, 1935)},
  };
  ShowWhile([&] {
    OnGui([&] {
      for (const Row& row : rows) {
        HWND window = row.control->hwnd();
        SCOPED_TRACE(testing::Message() << "control with text " << test_support::Utf8(row.text));
        EXPECT_EQ(GetParent(window), dialog_->hwnd());
        // Window class names ignore case, so the comparison does too.
        EXPECT_EQ(_wcsicmp(ClassOf(window).c_str(), row.kind), 0);
        EXPECT_EQ(test_support::WindowText(window), row.text);
        const RECT place = PlaceOf(window);
        EXPECT_TRUE(EqualRect(&place, &row.place))
            << place.left << "," << place.top << " " << place.right << "," << place.bottom;
        // Add is the one control that starts disabled, with an entry from the file on view.
        EXPECT_EQ(IsWindowEnabled(window) != FALSE, row.control != &dialog_->Add);
      }
      EXPECT_EQ(GetWindowLongW(dialog_->VScroll1.hwnd(), GWL_STYLE) & SBS_VERT, SBS_VERT);
      EXPECT_EQ(dialog_->VScroll1.LargeChange(), 10);
      EXPECT_EQ(dialog_->VScroll1.SmallChange(), 1);
      // No button is a default button.
      for (forms::Control* button : {&dialog_->Accept, &dialog_->Add, &dialog_->Cancel})
        EXPECT_EQ(GetWindowLongW(button->hwnd(), GWL_STYLE) & BS_DEFPUSHBUTTON, 0);
    });
  });
}

TEST_F(DialogLayout, EveryControlAndItsTextFitInsideTheClientAreaAndTheWindowLiesOnTheScreen) {
  // A box scrolls a long text sideways: only its line's height must fit.
  WriteDirectory(EntryLine(L"Ada Lovelace", L"+44 20 7946 0001"));
  ShowWhile([&] {
    OnGui([&] {
      EXPECT_EQ(test_support::OffWorkArea(dialog_->hwnd()), "");
      // The form's one font; a scroll bar keeps none of its own.
      const auto font = reinterpret_cast<HFONT>(SendMessageW(dialog_->Aname.hwnd(), WM_GETFONT, 0, 0));
      // A failure leaves only the inner lambda: the loop below is skipped, and ShowWhile still
      // hides the dialog.
      ASSERT_NE(font, nullptr);
      const forms::Control* controls[] = {&dialog_->Label1, &dialog_->Label2, &dialog_->Aname,
                                          &dialog_->Phone,  &dialog_->Accept, &dialog_->Add,
                                          &dialog_->Cancel, &dialog_->VScroll1};
      for (const forms::Control* control : controls) {
        HWND window = control->hwnd();
        const std::wstring text = test_support::WindowText(window);
        SCOPED_TRACE(testing::Message() << "control with text " << test_support::Utf8(text));
        EXPECT_EQ(test_support::OutsideParent(window), "");
        EXPECT_EQ(test_support::ClippedText(window, text, font), "");
      }
    });
  });
}

TEST_F(DialogLayout, TabRunsThroughTheBoxesButtonsAndBarSkippingTheLabelsAndAddWhileDisabled) {
  WriteDirectory(NumberedEntries(3));
  ShowWhile([&] {
    const auto focus = [&] {
      HWND now = nullptr;
      // GetFocus knows only the calling thread's focus, so it has to run on the dialog's thread.
      OnGui([&] { now = GetFocus(); });
      return now;
    };
    // Sends Tab to whichever window has the focus at that moment, once per expected window, and
    // compares the whole path at the end, so a failure shows the full order.
    const auto walk = [&](std::vector<HWND> expected) {
      std::vector<HWND> seen;
      for (size_t step = 0; step < expected.size(); ++step) {
        Key(focus(), VK_TAB);
        seen.push_back(focus());
      }
      EXPECT_EQ(seen, expected);
    };
    EXPECT_EQ(focus(), dialog_->Aname.hwnd());
    // Both walks end where they began, on Aname: five steps with Add disabled, six with it
    // enabled. That proves the order wraps round and gives the second walk the same start.
    walk({dialog_->Phone.hwnd(), dialog_->Accept.hwnd(), dialog_->Cancel.hwnd(), dialog_->VScroll1.hwnd(),
          dialog_->Aname.hwnd()});
    OnGui([&] { dialog_->Add.SetEnabled(true); });
    walk({dialog_->Phone.hwnd(), dialog_->Accept.hwnd(), dialog_->Add.hwnd(), dialog_->Cancel.hwnd(),
          dialog_->VScroll1.hwnd(), dialog_->Aname.hwnd()});
    OnGui([&] { dialog_->Add.SetEnabled(false); });
    // Enter and Esc press no button, neither in a box nor on a focused button.
    for (HWND target : {dialog_->Aname.hwnd(), dialog_->Accept.hwnd(), dialog_->Cancel.hwnd()}) {
      // Focus is set anew for each target, and from the dialog's thread, as SetFocus works only on
      // windows of the calling thread's message queue.
      OnGui([&] { SetFocus(target); });
      Key(target, VK_RETURN);
      Key(target, VK_ESCAPE);
    }
    OnGui([&] { EXPECT_TRUE(dialog_->Visible()); });
  });
  // ShowModal has returned by now and this is the dialog's own thread, so Result is read without
  // OnGui.
  EXPECT_EQ(dialog_->Result(), VARIANT_FALSE);
}

}  // namespace
}  // namespace dialog_test
