// A single-line text box with a key-down event.
#pragma once

#include <windows.h>

#include <functional>

#include "control.h"

namespace forms {

// Shift state of a key-down event: a sum of these.
enum ShiftState : SHORT { kShiftKey = 1, kCtrlKey = 2, kAltKey = 4 };

class TextBox : public Control {
 public:
  TextBox(std::wstring_view text, TwipsRect placement) : Control(text, placement) {}

  // Raised with the key code and shift state for every key and system key (such as F10) that reaches
  // the box, before the box sees it; the key is not consumed. Tab moves the focus instead and does not
  // reach the box.
  using KeyDownHandler = std::function<void(SHORT key_code, SHORT shift)>;
  void OnKeyDown(KeyDownHandler handler);

 private:
  WindowKind Kind() const override {
    return {L"EDIT", ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, true};
  }
  void Created() override;
  // Only a box with a key-down handler takes its messages through Intercept first.
  void InterceptKeys();
  static LRESULT CALLBACK Intercept(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  KeyDownHandler key_down_;
};

}  // namespace forms
