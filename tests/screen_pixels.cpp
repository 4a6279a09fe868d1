#include "screen_pixels.h"

#include "gdi_object.h"
#include "memory_dc.h"
#include "window_dc.h"

namespace test_support {
std::vector<std::uint32_t> WindowPixels(HWND window) {
  UpdateWindow(window);
  RECT client;
  if (!GetClientRect(window, &client) || client.right <= 0 || client.bottom <= 0) return {};
  const int width = client.right;
  const int height = client.bottom;
  const WindowDc source(window);
  const MemoryDc memory(source.get());
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = width;
  format.bmiHeader.biHeight = -height;  // top row first
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const GdiObject<HBITMAP> copy(CreateDIBSection(source.get(), &format, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!source.get() || !memory || !copy) return {};
  const HGDIOBJ previous = SelectObject(memory.get(), copy.get());
  const bool copied = BitBlt(memory.get(), 0, 0, width, height, source.get(), 0, 0, SRCCOPY);
  SelectObject(memory.get(), previous);
  if (!copied) return {};
  GdiFlush();
  const auto* first = static_cast<const std::uint32_t*>(bits);
  std::vector<std::uint32_t> pixels(first, first + static_cast<size_t>(width) * height);
  for (std::uint32_t& pixel : pixels) pixel &= 0x00FFFFFF;
  return pixels;
}

}  // namespace test_support
