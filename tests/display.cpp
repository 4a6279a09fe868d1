/*
 * Reads the screen's resolution from a device context and scales twips by it.
 */
#include "display.h"

#include <windows.h>

#include <cstdlib>

#include "screen_dc.h"

namespace test_support {

int DisplayDpi(int axis) {
  const ScreenDc screen;
  return GetDeviceCaps(screen.get(), axis);
}

// At 96 dots per inch, 720 twips give 48 pixels; MulDiv rounds to the nearest.
int PixelsX(int twips) { return MulDiv(twips, DisplayDpi(LOGPIXELSX), 1440); }
int PixelsY(int twips) { return MulDiv(twips, DisplayDpi(LOGPIXELSY), 1440); }

int ExpectedDisplayDpi() {
  const char* set = std::getenv("EXPECTED_DISPLAY_DPI");
  return set ? std::atoi(set) : 96;
}

}  // namespace test_support
