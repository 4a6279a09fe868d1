/*
 * Scales lengths, at 1440 twips to the inch, by the pixels per inch read from a screen device
 * context. MulDiv rounds to the nearest pixel.
 */
#include "twips.h"

#include "screen_dc.h"

namespace forms {
namespace {

constexpr int kTwipsPerInch = 1440;

}  // namespace

ScreenResolution ScreenResolution::Current() {
  const ScreenDc screen;
  return {GetDeviceCaps(screen.get(), LOGPIXELSX), GetDeviceCaps(screen.get(), LOGPIXELSY)};
}

int TwipsToPixelsX(int twips) { return MulDiv(twips, ScreenResolution::Current().x, kTwipsPerInch); }

int TwipsToPixelsY(int twips) { return MulDiv(twips, ScreenResolution::Current().y, kTwipsPerInch); }

RECT TwipsToPixels(const TwipsRect& twips) { return TwipsToPixels(twips, ScreenResolution::Current()); }

RECT TwipsToPixels(const TwipsRect& twips, const ScreenResolution& resolution) {
  const LONG left = MulDiv(twips.left, resolution.x, kTwipsPerInch);
  const LONG top = MulDiv(twips.top, resolution.y, kTwipsPerInch);
  // Sizes are scaled apart from the position, so equal widths stay equal wherever they stand. At
  // 96 pixels per inch, left 240 and width 3255 give 16 and 217, so right is 233.
  return {left, top, left + MulDiv(twips.width, resolution.x, kTwipsPerInch),
          top + MulDiv(twips.height, resolution.y, kTwipsPerInch)};
}

}  // namespace forms
