/*
 * Reads pixels back by drawing into a 32-bit DIB section, whose memory can be read directly. One
 * function prepares the bitmap, lets a callback draw and copies the result out; the window and
 * screen readers pass it a BitBlt from their own source.
 */
#include "screen_pixels.h"

#include "gdi_object.h"
#include "memory_dc.h"
#include "screen_dc.h"
#include "window_dc.h"

namespace test_support {

std::vector<std::uint32_t> DrawnPixels(int width, int height, const std::function<bool(HDC)>& draw) {
  if (width <= 0 || height <= 0) return {};
  const ScreenDc screen;
  const MemoryDc memory(screen.get());
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = width;
  format.bmiHeader.biHeight = -height;  // top row first
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const GdiObject<HBITMAP> picture(CreateDIBSection(screen.get(), &format, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!screen || !memory || !picture) return {};
  const HGDIOBJ previous = SelectObject(memory.get(), picture.get());
  const bool drawn = draw(memory.get());
  // The bitmap leaves the DC before the early return as well, because GDI does not delete a bitmap
  // that is still selected.
  SelectObject(memory.get(), previous);
  if (!drawn) return {};
  // GDI may batch drawing calls, so they are flushed before the memory is read directly.
  GdiFlush();
  const auto* first = static_cast<const std::uint32_t*>(bits);
  // Rows of 32-bit pixels have no padding, so a 3 by 2 picture is 6 consecutive values.
  std::vector<std::uint32_t> pixels(first, first + static_cast<size_t>(width) * height);
  // The top byte carries no colour, so it is cleared to let pixels compare by colour alone.
  for (std::uint32_t& pixel : pixels) pixel &= 0x00FFFFFF;
  return pixels;
}

std::vector<std::uint32_t> WindowPixels(HWND window) {
  UpdateWindow(window);
  RECT client;
  if (!GetClientRect(window, &client)) return {};
  const WindowDc source(window);
  if (!source.get()) return {};
  return DrawnPixels(client.right, client.bottom, [&](HDC picture) {
    return BitBlt(picture, 0, 0, client.right, client.bottom, source.get(), 0, 0, SRCCOPY) != FALSE;
  });
}

std::vector<std::uint32_t> ScreenPixels(const RECT& area) {
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  return DrawnPixels(width, height, [&](HDC picture) {
    const ScreenDc screen;
    return BitBlt(picture, 0, 0, width, height, screen.get(), area.left, area.top, SRCCOPY) != FALSE;
  });
}

}  // namespace test_support
