// Twips (1/1440 inch) to pixels at the display's real resolution, so layouts scale with the DPI.
#pragma once

#include <windows.h>

namespace forms {

// A place and size in twips; left and top are measured from the parent's client corner
// (for a form, from the screen's top left corner).
struct TwipsRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// The display's pixels per inch on each axis. Reading them takes a trip to the window server, so a
// layout of many rectangles reads them once.
struct ScreenResolution {
  int x = 0;
  int y = 0;
  static ScreenResolution Current();
};

int TwipsToPixelsX(int twips);
int TwipsToPixelsY(int twips);

// Each of left, top, width and height is converted on its own, then right and bottom follow from them.
RECT TwipsToPixels(const TwipsRect& twips);
RECT TwipsToPixels(const TwipsRect& twips, const ScreenResolution& resolution);

}  // namespace forms
