// The viewer's main window: a plain frame around the view, without toolbar or status bar.
#pragma once

#include "framework.h"

class CMainFrame : public CFrameWnd {
  DECLARE_DYNCREATE(CMainFrame)

 public:
  ~CMainFrame() override = default;
  void AssertValid() const override;
  void Dump(CDumpContext& dc) const override;

 protected:
  CMainFrame() = default;

  DECLARE_MESSAGE_MAP()
};
