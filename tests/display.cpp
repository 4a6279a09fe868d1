/*
 * Asks the screen's device context for the real resolution and parses the expected one, where
 * non-numeric text gives 0.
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

int ExpectedDisplayDpi() {
  const char* set = std::getenv("EXPECTED_DISPLAY_DPI");
  return set ? std::atoi(set) : 96;
}

}  // namespace test_support
