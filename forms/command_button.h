// A push button with a click event. It is never a default or cancel button: Enter and Esc press nothing.
#pragma once

#include <functional>

#include "control.h"

namespace forms {

class CommandButton : public Control {
 public:
  CommandButton(std::wstring_view text, TwipsRect placement) : Control(text, placement) {}

  void OnClick(std::function<void()> handler) { click_ = std::move(handler); }

 private:
  WindowKind Kind() const override { return {L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0}; }
  void Command(WORD code) override;

  std::function<void()> click_;
};

}  // namespace forms
