// A single-line text box with a key-down event, which may be locked against typing.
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

  // A locked box still shows its text, takes the focus and lets it be selected and copied, but takes
  // no typing; the key-down event is raised all the same.
  void SetLocked(bool locked);

  // Selects the whole text, so that what is typed next replaces it.
  void SelectAll();

 private:
  WindowKind Kind() const override {
    const DWORD locked = locked_ ? ES_READONLY : 0;
    return {L"EDIT", ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP | locked, WS_EX_CLIENTEDGE, true};
  }
  void Created() override;
  // Only a box with a key-down handler takes its messages through Intercept first.
  void InterceptKeys();
  static LRESULT CALLBACK Intercept(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  KeyDownHandler key_down_;
  bool locked_ = false;
};

}  // namespace forms
