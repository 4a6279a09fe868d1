/*
 * Holds the range and value in members and mirrors them to the window, whose positions count up
 * from 0. User requests arrive in Scroll; they and the program's changes all pass through
 * SetValue, which clamps, stores, redraws and then raises the event.
 */
#include "vscroll_bar.h"

#include <algorithm>
#include <cstdlib>

namespace forms {

void VScrollBar::SetMin(int min) {
  min_ = min;
  // The window needs the new range even when SetValue finds the value unchanged and returns early.
  ShowInWindow();
  SetValue(value_);
}

void VScrollBar::SetMax(int max) {
  max_ = max;
  ShowInWindow();
  SetValue(value_);
}

void VScrollBar::SetValue(int value) {
  value = KeptInRange(value);
  if (value == value_) return;
  value_ = value;
  ShowInWindow();
  // Comes last, so a handler already finds the new value in the member and in the window.
  if (change_) change_();
}

int VScrollBar::KeptInRange(int value) const {
  return std::clamp(value, std::min(min_, max_), std::max(min_, max_));
}

int VScrollBar::ValueAtThumb() const {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_TRACKPOS;
  GetScrollInfo(hwnd(), SB_CTL, &info);
  return min_ + Direction() * info.nTrackPos;
}

void VScrollBar::Scroll(WORD request) {
  switch (request) {
    case SB_LINEDOWN: StepTowardMax(small_change_); break;
    case SB_LINEUP: StepTowardMax(-small_change_); break;
    case SB_PAGEDOWN: StepTowardMax(large_change_); break;
    case SB_PAGEUP: StepTowardMax(-large_change_); break;
    case SB_TOP: SetValue(min_); break;
    case SB_BOTTOM: SetValue(max_); break;
    case SB_THUMBPOSITION:
      SetValue(ValueAtThumb());
      // A thumb let go where it started changes nothing, but must still snap back into place.
      ShowInWindow();
      break;
    default: break;  // The thumb is being dragged, or the scroll has ended.
  }
}

void VScrollBar::ShowInWindow() {
  if (!hwnd()) return;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_RANGE | SIF_POS;
  info.nMin = 0;
  info.nMax = std::abs(max_ - min_);
  // With Min 0, Max -1 and value -1, the window gets the range 0 to 1 and position 1.
  info.nPos = std::abs(value_ - min_);
  SetScrollInfo(hwnd(), SB_CTL, &info, TRUE);
}

}  // namespace forms
