// The display's resolution as programs see it, and the one the test run sets: runs at a second
// resolution say so in EXPECTED_DISPLAY_DPI; otherwise the display is at the usual 96.
#pragma once

namespace test_support {

// Dots per inch along LOGPIXELSX or LOGPIXELSY.
int DisplayDpi(int axis);
int ExpectedDisplayDpi();

// A length in twips (1440 an inch) in the display's pixels across and down, as the forms toolkit turns
// the twips of a form's layout into pixels.
int PixelsX(int twips);
int PixelsY(int twips);

}  // namespace test_support
