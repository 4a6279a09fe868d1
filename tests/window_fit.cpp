#include "window_fit.h"

#include <cstdio>

#include "screen_dc.h"
#include "utf8.h"

namespace test_support {
namespace {

std::string Describe(const RECT& rect) {
  char text[80];
  std::snprintf(text, sizeof text, "(%ld,%ld)-(%ld,%ld)", rect.left, rect.top, rect.right, rect.bottom);
  return text;
}

bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[32] = L"";
  GetClassNameW(window, name, 32);
  return name;
}

// The room `text` takes in `font`: on one line, or wrapped at `wrap_width` as DT_WORDBREAK wraps.
SIZE TextRoom(const std::wstring& text, HFONT font, int wrap_width = 0) {
  const ScreenDc screen;
  const HGDIOBJ previous = SelectObject(screen.get(), font);
  RECT room{0, 0, wrap_width, 0};
  const UINT format = DT_CALCRECT | DT_NOPREFIX | (wrap_width > 0 ? DT_WORDBREAK : DT_SINGLELINE);
  DrawTextW(screen.get(), text.c_str(), static_cast<int>(text.size()), &room, format);
  SelectObject(screen.get(), previous);
  return {room.right - room.left, room.bottom - room.top};
}

int LineHeight(HFONT font) {
  const ScreenDc screen;
  const HGDIOBJ previous = SelectObject(screen.get(), font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(screen.get(), &metrics);
  SelectObject(screen.get(), previous);
  return metrics.tmHeight;
}

std::string TooSmall(const std::wstring& text, SIZE needed, SIZE room) {
  if (needed.cx <= room.cx && needed.cy <= room.cy) return {};
  char sizes[96];
  std::snprintf(sizes, sizeof sizes, " needs %ld x %ld pixels and has %ld x %ld", needed.cx, needed.cy, room.cx,
                room.cy);
  return "\"" + Utf8(text) + "\"" + sizes;
}

}  // namespace

HFONT CreateFormsFont() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  return CreateFontIndirectW(&metrics.lfMessageFont);
}

std::string OutsideParent(HWND control) {
  RECT place;
  GetWindowRect(control, &place);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&place), 2);
  RECT client;
  GetClientRect(GetParent(control), &client);
  if (Inside(place, client)) return {};
  return "the control at " + Describe(place) + " is not inside the client area " + Describe(client);
}

std::string ClippedText(HWND control, const std::wstring& text, HFONT font) {
  RECT client;
  GetClientRect(control, &client);
  const std::wstring kind = ClassOf(control);
  if (_wcsicmp(kind.c_str(), L"Static") == 0) {
    return TooSmall(text, TextRoom(text, font, client.right), {client.right, client.bottom});
  }
  if (_wcsicmp(kind.c_str(), L"Button") == 0) {
    // The caption is drawn inside the button's raised edge.
    const int edge_x = 2 * GetSystemMetrics(SM_CXEDGE), edge_y = 2 * GetSystemMetrics(SM_CYEDGE);
    return TooSmall(text, TextRoom(text, font), {client.right - edge_x, client.bottom - edge_y});
  }
  if (_wcsicmp(kind.c_str(), L"Edit") == 0) {
    RECT format{};
    SendMessageW(control, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    return TooSmall(text, {0, LineHeight(font)}, {format.right - format.left, format.bottom - format.top});
  }
  return {};
}

std::string OffWorkArea(HWND window) {
  RECT frame;
  GetWindowRect(window, &frame);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
  if (Inside(frame, monitor.rcWork)) return {};
  return "the window at " + Describe(frame) + " is not on the work area " + Describe(monitor.rcWork);
}

}  // namespace test_support
