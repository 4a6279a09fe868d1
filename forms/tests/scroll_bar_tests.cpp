// The vertical scroll bar: its change event for the program's and the user's changes, reversed ranges.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gui_driver.h"
#include "probe_form.h"
#include "screen_pixels.h"
#include "wait.h"

using namespace std::chrono_literals;
using test_support::GuiThread;

namespace {

class ScrollBarTest : public testing::Test {
 protected:
  void SetUp() override {
    form_.Bar.OnChange([&] {
      changes_.push_back(form_.Bar.Value());
      if (on_change_) on_change_();
    });
  }

  void DriveModal(const std::function<void()>& script) {
    test_support::DriveWhile(
        gui_, [&] { form_.ShowModal(); },
        [&] {
          ASSERT_TRUE(test_support::WaitUntil([&] {
            bool visible = false;
            gui_.Run([&] { visible = form_.Visible(); });
            return visible;
          }));
          script();
        },
        [&] {
          if (HWND box = test_support::FindMessageBox(gui_.thread_id(), form_.hwnd())) EndDialog(box, IDCANCEL);
          form_.Hide();
        });
  }

  POINT Spot(test_support::ScrollSpot spot) { return test_support::SpotOn(form_.Bar.hwnd(), spot); }
  POINT TopArrow() { return Spot(test_support::ScrollSpot::kTopArrow); }
  POINT BottomArrow() { return Spot(test_support::ScrollSpot::kBottomArrow); }
  POINT Thumb() { return Spot(test_support::ScrollSpot::kThumb); }
  POINT BelowThumb() { return Spot(test_support::ScrollSpot::kBelowThumb); }
  POINT AboveThumb() { return Spot(test_support::ScrollSpot::kAboveThumb); }

  // A real click on the bar; waits until the change events are `expected`.
  void ClickBar(POINT where, const std::vector<int>& expected) {
    ASSERT_TRUE(test_support::ClickAndWait(gui_, form_.Bar.hwnd(), where, [&] { return Changes() == expected; }))
        << "changes " << testing::PrintToString(Changes());
  }

  // Where the thumb is while it is being dragged, in the bar's own range.
  int TrackPosition() {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_TRACKPOS;
    gui_.Run([&] { GetScrollInfo(form_.Bar.hwnd(), SB_CTL, &info); });
    return info.nTrackPos;
  }

  // The rows of the bar's trough below the thumb at rest at the top: the thumb's look changes with the
  // focus, its caret and the pointer over it, the trough only where the thumb is drawn.
  std::vector<std::uint32_t> TroughBelowTheTopThumb() {
    std::vector<std::uint32_t> rows;
    gui_.Run([&] {
      HWND bar = form_.Bar.hwnd();
      const std::vector<std::uint32_t> pixels = test_support::WindowPixels(bar);
      RECT client;
      GetClientRect(bar, &client);
      const int arrow = GetSystemMetrics(SM_CYVSCROLL);
      const size_t first = static_cast<size_t>(arrow + GetSystemMetrics(SM_CYVTHUMB)) * client.right;
      const size_t end = static_cast<size_t>(client.bottom - arrow) * client.right;
      if (pixels.size() >= end && first < end) rows.assign(pixels.begin() + first, pixels.begin() + end);
    });
    return rows;
  }
  // How far the thumb moves from one end of the bar to the other.
  int ThumbTravel() {
    RECT area;
    GetWindowRect(form_.Bar.hwnd(), &area);
    return (area.bottom - area.top) - 2 * GetSystemMetrics(SM_CYVSCROLL) - GetSystemMetrics(SM_CYVTHUMB);
  }

  std::vector<int> Changes() {
    std::vector<int> copy;
    gui_.Run([&] { copy = changes_; });
    return copy;
  }

  GuiThread gui_;
  ProbeForm form_;
  std::vector<int> changes_;
  std::function<void()> on_change_;

};

TEST_F(ScrollBarTest, ProgramChangesRaiseTheEventInsideTheSetterAndOnlyWhenTheValueMoves) {
  ASSERT_EQ(form_.Show(), S_OK);
  bool inside_setter = false;
  on_change_ = [&] { EXPECT_TRUE(inside_setter); };
  const auto set = [&](auto action) {
    inside_setter = true;
    action();
    inside_setter = false;
  };
  set([&] { form_.Bar.SetMax(20); });
  set([&] { form_.Bar.SetValue(0); });
  EXPECT_TRUE(changes_.empty());
  set([&] { form_.Bar.SetValue(5); });
  set([&] { form_.Bar.SetValue(5); });
  EXPECT_EQ(changes_, std::vector<int>({5}));
  // A range that leaves the value outside moves it, and that is a change too.
  set([&] { form_.Bar.SetMax(3); });
  set([&] { form_.Bar.SetMax(-1); });
  EXPECT_EQ(changes_, std::vector<int>({5, 3, 0}));
  set([&] { form_.Bar.SetValue(-1); });
  set([&] { form_.Bar.SetValue(-7); });
  EXPECT_EQ(changes_, std::vector<int>({5, 3, 0, -1}));
  EXPECT_EQ(form_.Bar.Value(), -1);
  EXPECT_EQ(GetScrollPos(form_.Bar.hwnd(), SB_CTL), 1);
}

TEST_F(ScrollBarTest, ArrowsStepByOneAndTheTroughByTheLargeChange) {
  form_.Bar.SetMax(20);
  DriveModal([&] {
    ClickBar(BottomArrow(), {1});
    ClickBar(BelowThumb(), {1, 11});
    ClickBar(TopArrow(), {1, 11, 10});
    ClickBar(AboveThumb(), {1, 11, 10, 0});
    // At the end of the range a click moves nothing and raises nothing.
    ClickBar(TopArrow(), {1, 11, 10, 0});
  });
}

TEST_F(ScrollBarTest, AReversedRangeStepsDownFromZeroToMinusOne) {
  form_.Bar.SetMax(-1);
  DriveModal([&] {
    ClickBar(BottomArrow(), {-1});
    ClickBar(BottomArrow(), {-1});
    ClickBar(TopArrow(), {-1, 0});
  });
}

TEST_F(ScrollBarTest, DraggingTheThumbRaisesTheEventOnlyOnRelease) {
  form_.Bar.SetMax(20);
  DriveModal([&] {
    const POINT start = Thumb();
    ASSERT_TRUE(test_support::PressMouseAndWait(gui_, form_.Bar.hwnd(), start));
    for (int step = 1; step <= 3; ++step) test_support::MoveMouseTo({start.x, start.y + 10 * step});
    ASSERT_TRUE(test_support::DragMouseAndWait({start.x, start.y + 40}, [&] { return TrackPosition() > 0; },
                                               "the drag of the thumb"));
    EXPECT_TRUE(Changes().empty());
    ASSERT_TRUE(test_support::ReleaseMouseAndWait(gui_, form_.Bar.hwnd(), [&] { return !Changes().empty(); }));
    const std::vector<int> changes = Changes();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_GT(changes[0], 0);
    ASSERT_TRUE(gui_.Run([&] { EXPECT_EQ(GetScrollPos(form_.Bar.hwnd(), SB_CTL), changes[0]); }));
  });
}

TEST_F(ScrollBarTest, AThumbDraggedAwayAndLetGoAtItsValueRaisesNothingAndIsDrawnBackInPlace) {
  // Three values: the drag goes a step down and comes back to a third of a step below the start.
  form_.Bar.SetMax(2);
  DriveModal([&] {
    HWND bar = form_.Bar.hwnd();
    const std::vector<std::uint32_t> clear = TroughBelowTheTopThumb();
    ASSERT_FALSE(clear.empty());
    const POINT start = Thumb();
    const int step = ThumbTravel() / 2;
    ASSERT_TRUE(test_support::PressMouseAndWait(gui_, bar, start));
    ASSERT_TRUE(test_support::DragMouseAndWait({start.x, start.y + step}, [&] { return TrackPosition() == 1; },
                                               "the drag a step down"));
    ASSERT_NE(TroughBelowTheTopThumb(), clear) << "the thumb is drawn where the pointer holds it";
    ASSERT_TRUE(test_support::DragMouseAndWait({start.x, start.y + step / 3}, [&] { return TrackPosition() == 0; },
                                               "the drag back near the start"));
    ASSERT_TRUE(test_support::ReleaseMouseAndWait(gui_, bar));
    EXPECT_TRUE(Changes().empty());
    EXPECT_TRUE(test_support::WaitUntil([&] { return TroughBelowTheTopThumb() == clear; }, 2s))
        << "the thumb is back at the top";
  });
}

TEST_F(ScrollBarTest, AMessageBoxInTheChangeEventEndsTheArrowsRepeat) {
  form_.Bar.SetMax(20);
  on_change_ = [&] { form_.ShowMessage(L"Stop here?", MB_OKCANCEL); };
  DriveModal([&] {
    HWND box = nullptr;
    ASSERT_TRUE(test_support::ClickAndWait(gui_, form_.Bar.hwnd(), BottomArrow(), [&] {
      return (box = test_support::FindMessageBox(gui_.thread_id(), form_.hwnd())) != nullptr;
    }));
    test_support::AnswerMessageBox(box, IDOK);
    ASSERT_TRUE(test_support::WaitUntil([&] { return !IsWindow(box); }));
    // The pointer still rests on the arrow: a bar still tracking would repeat the step within its
    // repeat delay and ask again.
    EXPECT_FALSE(test_support::WaitUntil([&] { return test_support::FindMessageBox(gui_.thread_id(), form_.hwnd()) != nullptr; }, 800ms));
    EXPECT_EQ(Changes(), std::vector<int>({1}));
  });
}

}  // namespace
