#include "text_box.h"

#include <commctrl.h>

namespace forms {
namespace {

constexpr UINT_PTR kInterceptId = 1;

SHORT CurrentShiftState() {
  SHORT shift = 0;
  if (GetKeyState(VK_SHIFT) < 0) shift |= kShiftKey;
  if (GetKeyState(VK_CONTROL) < 0) shift |= kCtrlKey;
  if (GetKeyState(VK_MENU) < 0) shift |= kAltKey;
  return shift;
}

}  // namespace

TextBox::~TextBox() {
  if (hwnd()) RemoveWindowSubclass(hwnd(), Intercept, kInterceptId);
}

void TextBox::Created() { SetWindowSubclass(hwnd(), Intercept, kInterceptId, reinterpret_cast<DWORD_PTR>(this)); }

LRESULT CALLBACK TextBox::Intercept(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                    DWORD_PTR self) {
  if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
    auto* box = reinterpret_cast<TextBox*>(self);
    if (box->key_down_) box->key_down_(static_cast<SHORT>(wparam), CurrentShiftState());
  }
  return DefSubclassProc(window, message, wparam, lparam);
}

}  // namespace forms
