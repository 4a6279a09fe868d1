// A vertical scroll bar over the range Min to Max with a change event.
// Max may lie below Min: the range is then reversed, and the bottom arrow steps toward Max (from 0 with
// Max -1 it goes to -1).
#pragma once

#include <functional>

#include "control.h"

namespace forms {

class VScrollBar : public Control {
 public:
  // `name` is what screen readers call the bar. A scroll bar draws no text, so the name is its window's
  // text and shows nowhere.
  VScrollBar(TwipsRect placement, int large_change, std::wstring_view name = L"")
      : Control(name, placement), large_change_(large_change) {}

  int Min() const { return min_; }
  int Max() const { return max_; }
  int Value() const { return value_; }
  int SmallChange() const { return small_change_; }
  int LargeChange() const { return large_change_; }

  // Each setter keeps the value inside the range; a value that moves raises the change event.
  void SetMin(int min);
  void SetMax(int max);
  // Raises the change event before it returns, unless `value` (kept inside the range) is the value
  // already held.
  void SetValue(int value);

  // Raised whenever the value changes, by the program or by the user: for the arrows, the trough and
  // the keyboard at once, for the thumb only when it is released.
  void OnChange(std::function<void()> handler) { change_ = std::move(handler); }

 private:
  WindowKind Kind() const override { return {L"SCROLLBAR", SBS_VERT | WS_TABSTOP, 0}; }
  void Created() override { ShowInWindow(); }
  void Scroll(WORD request) override;

  // -1 or +1: the direction from Min toward Max.
  int Direction() const { return max_ >= min_ ? 1 : -1; }
  int KeptInRange(int value) const;
  void StepTowardMax(int amount) { SetValue(value_ + Direction() * amount); }
  int ValueAtThumb() const;
  // The window's own range always runs upward from 0; the value maps onto it by its distance from Min.
  void ShowInWindow();

  int min_ = 0;
  int max_ = 32767;
  int value_ = 0;
  int small_change_ = 1;
  int large_change_;
  std::function<void()> change_;
};

}  // namespace forms
