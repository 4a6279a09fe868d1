#include "twips.h"

#include "screen_dc.h"

namespace forms {
namespace {

int ScreenPixelsPerInch(int axis) {
  const ScreenDc screen;
  return GetDeviceCaps(screen.get(), axis);
}

constexpr int kTwipsPerInch = 1440;

}  // namespace

int TwipsToPixelsX(int twips) { return MulDiv(twips, ScreenPixelsPerInch(LOGPIXELSX), kTwipsPerInch); }

int TwipsToPixelsY(int twips) { return MulDiv(twips, ScreenPixelsPerInch(LOGPIXELSY), kTwipsPerInch); }

RECT TwipsToPixels(const TwipsRect& twips) {
  const LONG left = TwipsToPixelsX(twips.left);
  const LONG top = TwipsToPixelsY(twips.top);
  return {left, top, left + TwipsToPixelsX(twips.width), top + TwipsToPixelsY(twips.height)};
}

}  // namespace forms
