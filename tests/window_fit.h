// Whether what a window shows fits where it is: a control inside its parent's client area, its text
// inside the control, a top-level window on the work area of its monitor. Each check answers with why it
// does not fit, for the failure message, or with nothing when it does.
#pragma once

#include <windows.h>

#include <string>

namespace test_support {

// The font a form's controls use, as the forms toolkit makes it: the system's message font at the
// display's resolution. For the controls of another process, whose own font cannot be borrowed.
HFONT CreateFormsFont();

// `control` (a child window) lies wholly inside its parent's client area.
std::string OutsideParent(HWND control);

// The text of `control`, drawn in `font`, fits inside it: a static label's lines as it wraps them, a
// button's caption inside its frame, a text box's line of text in its formatting rectangle's height (a
// box scrolls a longer text sideways, which clips nothing). `text` is the control's text.
std::string ClippedText(HWND control, const std::wstring& text, HFONT font);

// `window` (a top-level window) lies wholly on the work area of the monitor nearest it.
std::string OffWorkArea(HWND window);

}  // namespace test_support
