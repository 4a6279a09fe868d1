// Where a command's or a paint's time goes, step by step: this program's import table is pointed at
// wrappers that note the time on the way into and out of the platform calls that bound the steps
// (SendMessageW to the frame or the view, IsWindow, BeginPaint, glClear, glFlush, EndPaint).
// The code timed is the code that ships; only its calls into the platform are wrapped, and each note adds
// the clock's own cost to the step it ends.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace bench::steps {

// Wraps the calls above in this program's import table; false when one of them is not imported.
// `frame` and `view` tell the two windows' SendMessageW calls apart; others are not noted.
bool WrapImports(HWND frame, HWND view);

// Notes the calls made while `action` runs and returns the time between each note and the one before,
// as one line: "phase/label=microseconds ..." for every step, "phase=microseconds" for each phase's sum
// and "total=microseconds". The phases: "route" (until the handler's first call, or until the paint is
// sent when there is no such call), "handler" (until the paint is sent), "paint" (until glClear),
// "draw" (until glFlush returns) and "after".
template <typename Action>
std::string Trace(Action&& action);

// The median cost of one note, as "note=microseconds".
std::string NoteCostField();

namespace detail {
void Start();
std::string Finish();
}  // namespace detail

template <typename Action>
std::string Trace(Action&& action) {
  detail::Start();
  action();
  return detail::Finish();
}

}  // namespace bench::steps
