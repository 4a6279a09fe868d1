// The viewer's real document, main frame and view, made in the test's own process through the same
// single-document template as the program's start-up, without the program's message loop. The window
// is destroyed with the fixture; tests pump messages themselves (test_support::WaitUntil).
#pragma once

#include "framework.h"
#include "helixdoc.h"
#include "helixvw.h"
#include "mainfrm.h"
#include "resource.h"

class HelixFrame {
 public:
  HelixFrame()
      : m_template(IDR_MAINFRAME, RUNTIME_CLASS(CHelixDoc), RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CHelixView)) {
    CDocument* document = m_template.OpenDocumentFile(nullptr);
    if (!document || document->GetViews().empty()) return;
    m_pView = static_cast<CHelixView*>(document->GetViews().front());
    m_pFrame = m_pView->GetParentFrame();
    m_hFrame = m_pFrame->m_hWnd;
  }
  ~HelixFrame() {
    // Destroying the frame deletes the frame and the view objects; the template deletes the document.
    if (m_hFrame && IsWindow(m_hFrame)) DestroyWindow(m_hFrame);
  }
  HelixFrame(const HelixFrame&) = delete;
  HelixFrame& operator=(const HelixFrame&) = delete;

  // Sends a command to the frame, as a menu item does; the framework routes it to the view.
  void Command(UINT id) const { SendMessageW(m_hFrame, WM_COMMAND, MAKEWPARAM(id, 0), 0); }

  CSingleDocTemplate m_template;
  CFrameWnd* m_pFrame = nullptr;
  CHelixView* m_pView = nullptr;
  HWND m_hFrame = nullptr;
};
