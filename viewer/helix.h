// The viewer's application: start-up and the About command.
#pragma once

#include "framework.h"

class CHelixApp : public CWinApp {
 public:
  ~CHelixApp() override = default;
  BOOL InitInstance() override;

 protected:
  void OnAppAbout();

  DECLARE_MESSAGE_MAP()
};
