#include "text_box.h"

#include "form.h"

namespace forms {
namespace {

SHORT CurrentShiftState() {
  SHORT shift = 0;
  if (GetKeyState(VK_SHIFT) < 0) shift |= kShiftKey;
  if (GetKeyState(VK_CONTROL) < 0) shift |= kCtrlKey;
  if (GetKeyState(VK_MENU) < 0) shift |= kAltKey;
  return shift;
}

}  // namespace

void TextBox::OnKeyDown(KeyDownHandler handler) {
  key_down_ = std::move(handler);
  if (hwnd() && key_down_) InterceptKeys();
}

void TextBox::SetLocked(bool locked) {
  locked_ = locked;
  if (hwnd()) SendMessageW(hwnd(), EM_SETREADONLY, locked, 0);
}

void TextBox::SelectAll() {
  if (hwnd()) SendMessageW(hwnd(), EM_SETSEL, 0, -1);
}

void TextBox::Created() {
  if (key_down_) InterceptKeys();
}

// A plain swap of the window's procedure rather than the common controls' subclass chain, which looks
// up a window property, a trip to the window server under Wine, for every message the box gets.
void TextBox::InterceptKeys() {
  // Each window of the box (a form made again after a failed load makes new ones) is swapped once.
  if (GetWindowLongPtrW(hwnd(), GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&TextBox::Intercept)) return;
  SetWindowLongPtrW(hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TextBox::Intercept));
}

// Every message then goes on to the edit control's own procedure, the class's; a box that is gone only
// passes its window's messages on.
LRESULT CALLBACK TextBox::Intercept(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
    auto* box = static_cast<TextBox*>(Form::ControlBehind(window));
    if (box && box->key_down_) box->key_down_(static_cast<SHORT>(wparam), CurrentShiftState());
  }
  const auto edit_procedure = reinterpret_cast<WNDPROC>(GetClassLongPtrW(window, GCLP_WNDPROC));
  return CallWindowProcW(edit_procedure, window, message, wparam, lparam);
}

}  // namespace forms
