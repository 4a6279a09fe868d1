/*
 * Gives the frame its run-time class, an empty message map and CFrameWnd's diagnostics.
 */
#include "mainfrm.h"

IMPLEMENT_DYNCREATE(CMainFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
END_MESSAGE_MAP()

void CMainFrame::AssertValid() const { CFrameWnd::AssertValid(); }

void CMainFrame::Dump(CDumpContext& dc) const { CFrameWnd::Dump(dc); }
