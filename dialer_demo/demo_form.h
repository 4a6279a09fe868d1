// The demo's one window: a "Place Call" button that looks up an entry through a new Roster object and
// hands the accepted name and number to DialPhone of ringer.dll.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "command_button.h"
#include "dialer.h"
#include "form.h"

class Form1 : public forms::Form {
 public:
  Form1();

  forms::CommandButton Go;

 private:
  // Why a click ended early: what was being done, the failure and the component's own description.
  struct ClickFailure {
    std::wstring step;
    HRESULT code;
    std::wstring description;
  };

  // Closing the window ends the program.
  void OnClose() override;
  void GoClicked();
  std::optional<ClickFailure> LookUpAndDial();
  static std::wstring Describe(const ClickFailure& failure);

  Dialer dialer_;
  // Set from the start of a click until its failure message, if any, is answered.
  bool click_running_ = false;
};
