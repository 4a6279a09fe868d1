/*
 * Keeps a control's text and enabled state in members until Create makes the window, then carries
 * them over to it. From then on text is read from the window, save while a designed text is
 * pending: the window is empty and Text answers from text_. SetText during the load event clears
 * the pending mark, so PutInPendingText afterwards leaves the newer text alone.
 */
#include "control.h"

#include <vector>

namespace forms {

std::wstring Control::Text() const {
  if (!hwnd_ || text_pending_) return text_;
  // One more than the length, for the terminating null; an empty window still gets a buffer of
  // one.
  std::vector<wchar_t> buffer(GetWindowTextLengthW(hwnd_) + 1);
  const int length = GetWindowTextW(hwnd_, buffer.data(), static_cast<int>(buffer.size()));
  return {buffer.data(), static_cast<size_t>(length)};
}

void Control::SetText(std::wstring_view text) {
  text_ = text;
  if (!hwnd_) return;
  text_pending_ = false;
  SetWindowTextW(hwnd_, text_.c_str());
}

void Control::PutInPendingText() {
  if (!text_pending_) return;
  text_pending_ = false;
  // Create made the window empty, so an empty text needs no call.
  if (hwnd_ && !text_.empty()) SetWindowTextW(hwnd_, text_.c_str());
}

void Control::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (!hwnd_) return;
  if (!enabled && GetFocus() == hwnd_) {
    HWND parent = GetParent(hwnd_);
    HWND next = GetNextDlgTabItem(parent, hwnd_, FALSE);
    if (next && next != hwnd_) SetFocus(next);
  }
  EnableWindow(hwnd_, enabled);
}

bool Control::Create(HWND parent, int id, HFONT font, const ScreenResolution& resolution) {
  const WindowKind kind = Kind();
  const RECT place = TwipsToPixels(placement_, resolution);
  DWORD style = kind.style | WS_CHILD | WS_VISIBLE;
  if (!enabled_) style |= WS_DISABLED;
  text_pending_ = kind.text_after_load;
  hwnd_ = CreateWindowExW(kind.extended_style, kind.class_name, text_pending_ ? L"" : text_.c_str(), style,
                          place.left, place.top,
                          place.right - place.left, place.bottom - place.top, parent,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                          reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr);
  if (!hwnd_) return false;
  SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  Created();
  return true;
}

}  // namespace forms
