// What a window shows, read back from its device context once its pending paints are done.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace test_support {

// The pixels of `window`'s client area, row by row from the top, as 0x00RRGGBB; empty when they could
// not be read. Call it on the window's own thread, so that its paints cannot run meanwhile.
std::vector<std::uint32_t> WindowPixels(HWND window);

}  // namespace test_support
