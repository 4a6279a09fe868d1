// A small form with one control of each kind, for the toolkit's tests.
#pragma once

#include <functional>

#include "command_button.h"
#include "form.h"
#include "text_box.h"
#include "vscroll_bar.h"

class ProbeForm : public forms::Form {
 public:
  explicit ProbeForm(forms::BorderStyle border = forms::BorderStyle::kFixedDialog, bool in_taskbar = false,
                     forms::TwipsRect client = {1140, 1380, 5535, 2400})
      : Form({L"Probe", client, border, in_taskbar, L"probe title"}),
        Box(L"start", {240, 360, 3255, 285}),
        Button(L"Go", {840, 1680, 975, 495}),
        Bar({5040, 120, 255, 1935}, 10) {
    // Box, Button, Bar is the tab order the tests count on. The call stands in the body because
    // the base is built before the members.
    AddControls({&Box, &Button, &Bar});
  }

  forms::TextBox Box;
  forms::CommandButton Button;
  forms::VScrollBar Bar;

  // Left empty, either hook stands for S_OK; a test may swap them between showings.
  std::function<HRESULT()> load;
  int loads = 0;
  std::function<HRESULT()> show_again;
  int later_showings = 0;

 protected:
  HRESULT OnLoad() override {
    // Counted before the hook runs, so a failed load counts too.
    ++loads;
    return load ? load() : S_OK;
  }
  HRESULT OnShowAgain() override {
    ++later_showings;
    return show_again ? show_again() : S_OK;
  }
};
