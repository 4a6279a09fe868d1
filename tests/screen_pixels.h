// What a window or the screen shows, read back as pixels.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace test_support {

// The `width` × `height` pixels that `draw` leaves in a fresh 32-bit picture selected into a memory DC,
// row by row from the top, as 0x00RRGGBB; empty when the picture cannot be made or `draw` fails.
std::vector<std::uint32_t> DrawnPixels(int width, int height, const std::function<bool(HDC)>& draw);

// The pixels of `window`'s client area, read back from its device context once its pending paints are
// done; empty when they could not be read. Call it on the window's own thread, so that its paints
// cannot run meanwhile.
std::vector<std::uint32_t> WindowPixels(HWND window);

// What the screen shows in `area` (screen coordinates), as X draws it: other processes' windows too.
std::vector<std::uint32_t> ScreenPixels(const RECT& area);

}  // namespace test_support
