// The form: placement in twips, modal showing, keyboard handling, key-down, buttons and message boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "display.h"
#include "gui_driver.h"
#include "keyboard.h"
#include "probe_form.h"
#include "unique_window.h"
#include "utf8.h"
#include "wait.h"

using namespace std::chrono_literals;
using forms::BorderStyle;
using test_support::GuiThread;
using test_support::PixelsX;
using test_support::PixelsY;

namespace {

// A plain top-level window of the test's thread, to watch what a modal showing does to it.
struct PlainWindow {
  UniqueWindow window;
  // Made without WS_VISIBLE, the window starts hidden and enabled; the two flags then set each
  // state on its own, so a hidden window can still be an enabled one.
  PlainWindow(bool visible, bool enabled)
      : window(CreateWindowW(L"STATIC", L"plain", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                             nullptr)) {
    if (visible) ShowWindow(hwnd(), SW_SHOWNOACTIVATE);
    EnableWindow(hwnd(), enabled);
  }
  HWND hwnd() const { return window.get(); }
};

// The test body runs on the thread that owns the forms and, in a driven showing, sits inside
// ShowModal while the script runs on another thread. The script therefore reads controls, focus
// and plain variables through gui_.Run, which carries a lambda to the form's thread; calls such as
// IsWindowVisible, SendMessageW and PostMessageW work on a window from either thread.
class FormTest : public testing::Test {
 protected:
  // Shows `form` modally while `script` drives it; the form is hidden afterwards whatever happened.
  void DriveModal(ProbeForm& form, const std::function<void()>& script) {
    test_support::DriveWhile(
        gui_, [&] { modal_result_ = form.ShowModal(); }, script,
        [&] {
          // An open message box runs a loop of its own inside ShowMessage, and hiding the form
          // would not end that loop. So the box is ended first, as if cancelled, and the call can
          // unwind to ShowModal.
          if (HWND box = test_support::FindMessageBox(gui_.thread_id(), form.hwnd()))
            EndDialog(box, IDCANCEL);
          form.Hide();
        });
  }
  void WaitVisible(ProbeForm& form) {
    ASSERT_TRUE(test_support::WaitUntil([&] {
      bool visible = false;
      gui_.Run([&] { visible = form.Visible(); });
      return visible;
    }));
  }

  GuiThread gui_;
  // E_PENDING until ShowModal returns, so a showing that has not returned cannot pass for S_OK.
  HRESULT modal_result_ = E_PENDING;
};

using FormLayout = FormTest;

TEST_F(FormLayout, ClientAreaSitsAtItsTwipsPositionWithItsTwipsSizeForEitherFrame) {
  // The pixel figures below follow from the resolution, so one the run does not expect stops the
  // test first. At 96 dots per inch, for example, 1140 twips are 1140 * 96 / 1440 = 76 pixels, and
  // the client area of 5535 by 2400 twips is 369 by 160.
  ASSERT_EQ(test_support::DisplayDpi(LOGPIXELSX), test_support::ExpectedDisplayDpi());
  ASSERT_EQ(test_support::DisplayDpi(LOGPIXELSY), test_support::ExpectedDisplayDpi());
  for (const bool fixed : {true, false}) {
    ProbeForm form(fixed ? BorderStyle::kFixedDialog : BorderStyle::kSizable, !fixed);
    ASSERT_EQ(form.Show(), S_OK);
    RECT client;
    GetClientRect(form.hwnd(), &client);
    POINT corner{0, 0};
    // The client area's own corner, mapped to the screen, leaves out title bar and frame, so the
    // same place is expected for both borders though their frames may differ in thickness.
    ClientToScreen(form.hwnd(), &corner);
    EXPECT_EQ(corner.x, PixelsX(1140)) << "fixed " << fixed;
    EXPECT_EQ(corner.y, PixelsY(1380)) << "fixed " << fixed;
    EXPECT_EQ(client.right, PixelsX(5535)) << "fixed " << fixed;
    EXPECT_EQ(client.bottom, PixelsY(2400)) << "fixed " << fixed;
    const LONG style = GetWindowLongW(form.hwnd(), GWL_STYLE);
    EXPECT_EQ((style & WS_THICKFRAME) != 0, !fixed);
    EXPECT_EQ((style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) != 0, !fixed);
    EXPECT_TRUE(style & WS_SYSMENU);
    // Out of the task bar means owned by a hidden window and not marked as an application window.
    const HWND owner = GetWindow(form.hwnd(), GW_OWNER);
    EXPECT_EQ(owner != nullptr && !IsWindowVisible(owner), fixed);
    EXPECT_EQ((GetWindowLongW(form.hwnd(), GWL_EXSTYLE) & WS_EX_APPWINDOW) != 0, !fixed);
  }
}

// A place in twips that puts a form off the work area is given up, on each axis on its own, for the
// nearest one just inside; a form larger than the work area keeps its left and top edges inside.
TEST_F(FormLayout, AFormThatWouldLieOffTheWorkAreaMovesJustInside) {
  RECT work;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  const auto twips_x = [](LONG pixels) { return MulDiv(pixels, 1440, test_support::DisplayDpi(LOGPIXELSX)); };
  const auto twips_y = [](LONG pixels) { return MulDiv(pixels, 1440, test_support::DisplayDpi(LOGPIXELSY)); };
  // What is expected on one axis: the client corner where the settings put it, or the outer frame
  // flush with the low (left, top) or high (right, bottom) edge.
  enum class Edge { kAsPlaced, kLow, kHigh };
  struct Row {
    const char* label;
    forms::TwipsRect client;
    Edge horizontal;
    Edge vertical;
    // The system keeps a window no larger than the screen.
    bool keeps_size = true;
  };
  // The first row starts 100 pixels short of the right edge: at 96 dots per inch its client area
  // is 369 pixels wide, so 269 of them would hang out. The last is an inch larger than the work
  // area on both axes, so no place fits it whole.
  const Row rows[] = {
      {"off the right", {twips_x(work.right - 100), 1380, 5535, 2400}, Edge::kHigh, Edge::kAsPlaced},
      {"off the bottom", {1140, twips_y(work.bottom - 50), 5535, 2400}, Edge::kAsPlaced, Edge::kHigh},
      {"off the left and the top", {-3000, -3000, 5535, 2400}, Edge::kLow, Edge::kLow},
      {"wider and taller than the work area",
       {1140, 1380, twips_x(work.right - work.left) + 1440, twips_y(work.bottom - work.top) + 1440}, Edge::kLow,
       Edge::kLow, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    ProbeForm form(BorderStyle::kFixedDialog, false, row.client);
    ASSERT_EQ(form.Show(), S_OK);
    RECT frame;
    // The work area bounds the whole window, frame included, while the settings place the client
    // area; a moved axis is therefore checked against the outer rectangle and an unmoved one
    // against the client corner.
    GetWindowRect(form.hwnd(), &frame);
    POINT corner{0, 0};
    ClientToScreen(form.hwnd(), &corner);
    switch (row.horizontal) {
      case Edge::kAsPlaced: EXPECT_EQ(corner.x, PixelsX(row.client.left)); break;
      case Edge::kLow: EXPECT_EQ(frame.left, work.left); break;
      case Edge::kHigh: EXPECT_EQ(frame.right, work.right); break;
    }
    switch (row.vertical) {
      case Edge::kAsPlaced: EXPECT_EQ(corner.y, PixelsY(row.client.top)); break;
      case Edge::kLow: EXPECT_EQ(frame.top, work.top); break;
      case Edge::kHigh: EXPECT_EQ(frame.bottom, work.bottom); break;
    }
    if (row.keeps_size) {
      RECT client;
      GetClientRect(form.hwnd(), &client);
      EXPECT_EQ(client.right, PixelsX(row.client.width));
      EXPECT_EQ(client.bottom, PixelsY(row.client.height));
    }
  }
}

TEST_F(FormTest, ModalShowingDisablesExactlyTheOtherEnabledWindowsOfTheThreadAndRestoresThem) {
  // One window for each case: enabled and on view, enabled but hidden, and disabled beforehand.
  // The last must stay disabled afterwards, which a form that simply enabled all windows on return
  // would get wrong.
  PlainWindow shown(true, true), hidden(false, true), disabled(true, false);
  ProbeForm form;
  DWORD click_thread = 0;
  form.Button.OnClick([&] {
    click_thread = GetCurrentThreadId();
    form.Hide();
  });
  DriveModal(form, [&] {
    WaitVisible(form);
    ASSERT_TRUE(gui_.Run([&] {
      EXPECT_FALSE(IsWindowEnabled(shown.hwnd()));
      EXPECT_FALSE(IsWindowEnabled(hidden.hwnd()));
      EXPECT_FALSE(IsWindowEnabled(disabled.hwnd()));
      EXPECT_TRUE(IsWindowEnabled(form.hwnd()));
    }));
    ASSERT_TRUE(test_support::PressButton(gui_, form.Button.hwnd()));
    EXPECT_TRUE(test_support::WaitUntil([&] { return !IsWindowVisible(form.hwnd()); }));
  });
  EXPECT_EQ(modal_result_, S_OK);
  EXPECT_EQ(click_thread, GetCurrentThreadId());
  EXPECT_FALSE(form.Visible());
  EXPECT_TRUE(form.Loaded());
  EXPECT_TRUE(IsWindowEnabled(shown.hwnd()));
  EXPECT_TRUE(IsWindowEnabled(hidden.hwnd()));
  EXPECT_FALSE(IsWindowEnabled(disabled.hwnd()));
}

TEST_F(FormTest, HideInsideAMessageSentFromAnotherThreadEndsTheModalShowing) {
  ProbeForm form;
  form.Button.OnClick([&] { form.Hide(); });
  // Written on the form's thread and polled by the script directly, without gui_.Run, hence
  // atomic.
  std::atomic<bool> returned = false;
  test_support::DriveWhile(
      gui_,
      [&] {
        form.ShowModal();
        returned = true;
      },
      [&] {
        WaitVisible(form);
        // Delivered inside GetMessage, which does not return for it.
        SendMessageW(form.Button.hwnd(), BM_CLICK, 0, 0);
        // GetMessage stays asleep after such a click, so the modal loop needs something more to
        // wake it once the form is hidden. Without that ShowModal would not return and this wait
        // would run out after five seconds.
        EXPECT_TRUE(test_support::WaitUntil([&] { return returned.load(); }, 5s));
      },
      [&] { form.Hide(); });
  EXPECT_TRUE(returned);
}

TEST_F(FormTest, EnterAndEscPressNoButtonAndTabSkipsDisabledButtons) {
  ProbeForm form;
  int clicks = 0;
  form.Button.OnClick([&] { ++clicks; });
  DriveModal(form, [&] {
    WaitVisible(form);
    HWND focus = nullptr;
    ASSERT_TRUE(gui_.Run([&] { focus = GetFocus(); }));
    EXPECT_EQ(focus, form.Box.hwnd());
    test_support::PostKey(form.Box.hwnd(), VK_TAB);
    ASSERT_TRUE(gui_.Run([&] { focus = GetFocus(); }));
    EXPECT_EQ(focus, form.Button.hwnd());
    for (const WORD key : {VK_RETURN, VK_ESCAPE}) test_support::PostKey(form.Button.hwnd(), key);
    // The dialog keyboard handling of Windows turns Enter and Esc into these commands when no
    // button claims them. Posting them directly shows that the form itself neither clicks nor
    // hides on them either.
    PostMessageW(form.hwnd(), WM_COMMAND, IDOK, 0);
    PostMessageW(form.hwnd(), WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(gui_.Run([&] {
      EXPECT_EQ(clicks, 0);
      EXPECT_TRUE(form.Visible());
      form.Button.SetEnabled(false);
      // The focus leaves the button it was on instead of getting lost.
      EXPECT_EQ(GetFocus(), form.Bar.hwnd());
    }));
    // From the last control Tab wraps round to the first; the next Tab then has to pass over the
    // disabled button and land on the bar.
    test_support::PostKey(form.Bar.hwnd(), VK_TAB);
    ASSERT_TRUE(gui_.Run([&] { focus = GetFocus(); }));
    EXPECT_EQ(focus, form.Box.hwnd());
    test_support::PostKey(form.Box.hwnd(), VK_TAB);
    ASSERT_TRUE(gui_.Run([&] { focus = GetFocus(); }));
    EXPECT_EQ(focus, form.Bar.hwnd());
  });
  EXPECT_EQ(clicks, 0);
}

TEST_F(FormTest, KeyDownComesBeforeTheKeyReachesTheBoxAndDoesNotConsumeIt) {
  ProbeForm form;
  struct Seen {
    SHORT code;
    SHORT shift;
    std::wstring text;
  };
  std::vector<Seen> seen;
  // The box's text is recorded at the moment of the event, which shows whether the character of
  // that key was already in.
  form.Box.OnKeyDown([&](SHORT code, SHORT shift) { seen.push_back({code, shift, form.Box.Text()}); });
  form.Box.SetText(L"");
  DriveModal(form, [&] {
    WaitVisible(form);
    test_support::PostKey(form.Box.hwnd(), 'X');
    // The character goes into the queue behind whatever is posted meanwhile: let it arrive before F10's
    // menu mode, which would take it as a menu key.
    ASSERT_TRUE(gui_.Run([&] { EXPECT_EQ(form.Box.Text(), L"x"); }));
    test_support::PostKey(form.Box.hwnd(), 31);
    // F10 last: as a system key it puts the form into menu mode, which Esc ends.
    test_support::PostKey(form.Box.hwnd(), VK_F10, true);
    test_support::PostKey(form.Box.hwnd(), VK_ESCAPE);
    ASSERT_TRUE(gui_.Run([&] {
      // Four keys were posted, yet three events are expected: the Esc goes to ending the menu mode
      // and does not reach the box's handler.
      ASSERT_EQ(seen.size(), 3u);
      EXPECT_EQ(seen[0].code, 'X');
      EXPECT_EQ(seen[0].text, L"");
      EXPECT_EQ(seen[1].code, 31);
      EXPECT_EQ(seen[2].code, VK_F10);
      EXPECT_EQ(form.Box.Text(), L"x");
    }));
    test_support::PostKey(form.Box.hwnd(), 'Y');
    ASSERT_TRUE(gui_.Run([&] { EXPECT_EQ(form.Box.Text(), L"xy"); }));
  });
}

TEST_F(FormTest, KeyDownComesFromTheBoxesOfAFormLoadedAgainAfterAFailedLoad) {
  ProbeForm form;
  int key_downs = 0;
  form.Box.OnKeyDown([&](SHORT, SHORT) { ++key_downs; });
  // The load event runs once the windows exist, so its failure destroys the box's first window;
  // the next showing makes a new one, whose keys must raise the handler set beforehand.
  form.load = [] { return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND); };
  ASSERT_EQ(form.ShowModal(), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  form.load = nullptr;
  DriveModal(form, [&] {
    WaitVisible(form);
    test_support::PostKey(form.Box.hwnd(), 'K');
    ASSERT_TRUE(gui_.Run([&] {
      // Exactly one: a connection made twice by the second load would count 2.
      EXPECT_EQ(key_downs, 1);
      EXPECT_NE(form.Box.Text().find(L'k'), std::wstring::npos);
    }));
  });
}

TEST_F(FormTest, TypedKeysCarryTheShiftState) {
  ProbeForm form;
  std::vector<std::pair<SHORT, SHORT>> seen;
  form.Box.OnKeyDown([&](SHORT code, SHORT shift) { seen.emplace_back(code, shift); });
  form.Box.SetText(L"");
  DriveModal(form, [&] {
    WaitVisible(form);
    // The form takes the focus into its first box when it becomes the foreground window.
    // What the box and the handler last showed, so that a failure says whether the keys were lost,
    // arrived without their Shift or arrived twice.
    std::wstring text;
    size_t key_downs = 0;
    // Real key presses, unlike posted key messages, change the keyboard state, so Q arrives with
    // Shift down and gives a capital letter.
    ASSERT_TRUE(test_support::PressKeysAndWait(form.hwnd(), {VK_SHIFT, 'Q'}, [&] {
      gui_.Run([&] {
        text = form.Box.Text();
        key_downs = seen.size();
      });
      return text == L"Q";
    }, "Shift+Q in the box")) << "the box holds \"" << test_support::Utf8(text) << "\" after " << key_downs
                              << " key downs";
    ASSERT_TRUE(gui_.Run([&] {
      ASSERT_EQ(seen.size(), 2u);
      EXPECT_EQ(seen[0], std::make_pair(SHORT{VK_SHIFT}, SHORT{forms::kShiftKey}));
      EXPECT_EQ(seen[1], std::make_pair(SHORT{'Q'}, SHORT{forms::kShiftKey}));
    }));
  });
}

TEST_F(FormTest, ADisabledButtonRaisesNoClick) {
  ProbeForm form;
  int clicks = 0;
  form.Button.OnClick([&] { ++clicks; });
  form.Button.SetEnabled(false);
  DriveModal(form, [&] {
    WaitVisible(form);
    // A real click over a disabled control goes to the form beneath it.
    ASSERT_TRUE(test_support::ClickAndWait(gui_, form.hwnd(), test_support::CentreOf(form.Button.hwnd())));
    // Sent straight to the button, past the mouse handling that kept the click off it;
    // SendMessageW returns when the button has dealt with it, so the count is ready to check.
    SendMessageW(form.Button.hwnd(), BM_CLICK, 0, 0);
    ASSERT_TRUE(gui_.Run([&] {
      EXPECT_EQ(clicks, 0);
      form.Button.SetEnabled(true);
    }));
    // The same click now has to count, which shows the zero above came from the disabled state and
    // not from a handler that was not connected.
    ASSERT_TRUE(test_support::ClickAndWait(gui_, form.Button.hwnd(), test_support::CentreOf(form.Button.hwnd()), [&] {
      int seen = 0;
      gui_.Run([&] { seen = clicks; });
      return seen == 1;
    }));
  });
  EXPECT_EQ(clicks, 1);
}

TEST_F(FormTest, MessageBoxIsOwnedByTheFormCarriesTheApplicationTitleAndGivesTheAnswer) {
  for (const int answer : {IDOK, IDCANCEL}) {
    ProbeForm form;
    int given = 0;
    // ShowMessage holds the handler until the box is answered, so until then `given` keeps 0,
    // which is neither answer.
    form.Button.OnClick([&] { given = form.ShowMessage(L"Sure?", MB_OKCANCEL); });
    DriveModal(form, [&] {
      WaitVisible(form);
      ASSERT_TRUE(test_support::PressButton(gui_, form.Button.hwnd()));
      HWND box = test_support::WaitForMessageBox(gui_.thread_id(), form.hwnd());
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(test_support::WindowText(box), L"probe title");
      EXPECT_EQ(test_support::MessageBoxText(box), L"Sure?");
      EXPECT_EQ(test_support::WindowText(GetDlgItem(box, IDOK)), L"OK");
      EXPECT_EQ(test_support::WindowText(GetDlgItem(box, IDCANCEL)), L"Cancel");
      test_support::AnswerMessageBox(box, answer);
      // The box has to be gone before the script ends: DriveModal's clean-up cancels a box it
      // still finds, which could spoil the IDOK answer.
      ASSERT_TRUE(test_support::WaitUntil([&] { return !IsWindow(box); }));
    });
    EXPECT_EQ(given, answer);
  }
}

TEST_F(FormTest, CloseBoxOnlyHidesTheFormAndASecondShowingDoesNotLoadAgain) {
  ProbeForm form;
  DriveModal(form, [&] {
    WaitVisible(form);
    ASSERT_TRUE(gui_.Run([&] { form.Box.SetText(L"kept"); }));
    // The title bar's close button sends this same system command, which Windows turns into
    // WM_CLOSE; the second showing below posts WM_CLOSE itself.
    PostMessageW(form.hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
  });
  EXPECT_EQ(modal_result_, S_OK);
  EXPECT_FALSE(form.Visible());
  ASSERT_TRUE(form.Loaded());
  DriveModal(form, [&] {
    WaitVisible(form);
    ASSERT_TRUE(gui_.Run([&] { EXPECT_EQ(form.Box.Text(), L"kept"); }));
    PostMessageW(form.hwnd(), WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(form.loads, 1);
}

// The hook runs while the form is hidden, so what it changes is on view from the showing's first paint.
TEST_F(FormTest, ALaterShowingRunsItsHookFirstAndAFailedHookShowsNothingAndKeepsTheFormLoaded) {
  ProbeForm form;
  DriveModal(form, [&] {
    WaitVisible(form);
    PostMessageW(form.hwnd(), WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(form.later_showings, 0);
  bool hidden_meanwhile = false;
  form.show_again = [&] {
    hidden_meanwhile = !form.Visible();
    return HRESULT_FROM_WIN32(ERROR_HANDLE_EOF);
  };
  // Called without a script, as a failed hook returns before the modal loop starts and nobody is
  // needed to hide the form.
  EXPECT_EQ(form.ShowModal(), HRESULT_FROM_WIN32(ERROR_HANDLE_EOF));
  EXPECT_TRUE(hidden_meanwhile);
  EXPECT_FALSE(form.Visible());
  EXPECT_TRUE(form.Loaded());
  form.show_again = [&] {
    form.Box.SetText(L"set before showing");
    return S_OK;
  };
  DriveModal(form, [&] {
    WaitVisible(form);
    ASSERT_TRUE(gui_.Run([&] { EXPECT_EQ(form.Box.Text(), L"set before showing"); }));
    PostMessageW(form.hwnd(), WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(modal_result_, S_OK);
  // The failed hook counts as well as the successful one; the very first showing went through the
  // load instead.
  EXPECT_EQ(form.later_showings, 2);
  EXPECT_EQ(form.loads, 1);
}

TEST_F(FormTest, FailedLoadShowsNothingKeepsNothingAndTheNextShowingLoadsAfresh) {
  ProbeForm form;
  form.load = [] { return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND); };
  EXPECT_EQ(form.ShowModal(), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(form.Loaded());
  EXPECT_EQ(form.hwnd(), nullptr);
  form.load = nullptr;
  DriveModal(form, [&] {
    WaitVisible(form);
    PostMessageW(form.hwnd(), WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(modal_result_, S_OK);
  EXPECT_EQ(form.loads, 2);
}

TEST_F(FormTest, ABoxShowsItsDesignedTextOnceLoadedUnlessTheLoadSetsAnother) {
  struct Row {
    const char* label;
    const wchar_t* set_by_load;  // null: the load leaves the text alone
    const wchar_t* shown;
  };
  const Row rows[] = {
      {"left alone", nullptr, L"start"},
      {"replaced", L"loaded", L"loaded"},
      {"emptied", L"", L""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    ProbeForm form;
    std::wstring seen_in_load;
    form.load = [&] {
      seen_in_load = form.Box.Text();
      if (row.set_by_load) form.Box.SetText(row.set_by_load);
      return S_OK;
    };
    ASSERT_EQ(form.Show(), S_OK);
    // By the load event the box already holds its designed text, so the load can read it and
    // replace it.
    EXPECT_EQ(seen_in_load, L"start");
    EXPECT_EQ(test_support::WindowText(form.Box.hwnd()), row.shown);
    EXPECT_EQ(form.Box.Text(), row.shown);
    EXPECT_EQ(test_support::WindowText(form.Button.hwnd()), L"Go");
  }
}

TEST_F(FormTest, AQuitEndsTheModalShowingAndGoesOnToTheCallersLoop) {
  ProbeForm form;
  bool quit_passed_on = false;
  test_support::DriveWhile(
      gui_,
      [&] {
        EXPECT_EQ(form.ShowModal(), S_OK);
        MSG message;
        // The modal loop takes the quit message off the queue, so it has to post it anew with the
        // same exit code, 3, for an outer loop to end too. PM_REMOVE then clears it, so that it
        // ends no later loop on this thread.
        quit_passed_on = PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) && message.wParam == 3;
      },
      [&] {
        WaitVisible(form);
        PostThreadMessageW(gui_.thread_id(), WM_QUIT, 3, 0);
        EXPECT_TRUE(test_support::WaitUntil([&] { return !IsWindowVisible(form.hwnd()); }));
      },
      [&] { form.Hide(); });
  EXPECT_TRUE(quit_passed_on);
  EXPECT_TRUE(form.Loaded());
}

// A form over one control that lives elsewhere, as a derived form's member controls do.
class FormOverOneControl : public forms::Form {
 public:
  // The control is neither copied nor owned: the caller decides when it dies, which lets the test
  // below end it before the form.
  explicit FormOverOneControl(forms::Control* control)
      : Form({L"Probe", {1140, 1380, 5535, 2400}, BorderStyle::kFixedDialog, false, L"probe title"}) {
    AddControls({control});
  }
};

TEST(FormLifetime, AFormDestroyedAfterItsControlsWritesNothingIntoThem) {
  // The control's storage outlives the control, and is marked once it is gone: a write into the dead
  // control shows in the mark.
  alignas(forms::CommandButton) unsigned char storage[sizeof(forms::CommandButton)];
  constexpr unsigned char kMark = 0xA5;
  auto* button = new (storage) forms::CommandButton(L"Go", {840, 1680, 975, 495});
  {
    FormOverOneControl form(button);
    // The form must have made its windows, or its destruction would have nothing to take down and
    // the test would prove nothing.
    ASSERT_EQ(form.Show(), S_OK);
    ASSERT_NE(button->hwnd(), nullptr);
    // Members of a derived form are destroyed before the form itself.
    button->~CommandButton();
    // Filled after the destructor, which may still write, and before the closing brace, where the
    // form's own destructor runs.
    std::memset(storage, kMark, sizeof storage);
  }
  EXPECT_EQ(std::count(std::begin(storage), std::end(storage), kMark), static_cast<std::ptrdiff_t>(sizeof storage))
      << "the dying form wrote into a control that was gone";
}

TEST_F(FormTest, ShowingModallyAFormAlreadyOnViewFails) {
  ProbeForm form;
  ASSERT_EQ(form.Show(), S_OK);
  // The call has to return at once: nothing here would hide the form, so a modal loop would not
  // end.
  EXPECT_EQ(form.ShowModal(), E_UNEXPECTED);
  EXPECT_TRUE(form.Visible());
}

}  // namespace
