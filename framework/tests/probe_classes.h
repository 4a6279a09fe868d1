// A small document/frame/view program's classes that record which handler ran, for the tests.
#pragma once

#include <string>
#include <vector>

#include "framework.h"

// What the probes did, in order.
std::vector<std::string>& ProbeLog();

class ProbeDoc : public CDocument {
  DECLARE_DYNCREATE(ProbeDoc)

 public:
  int m_nConstructed = 42;

 protected:
  ProbeDoc() = default;
  void OnViewDocFrameApp();
  void OnDocFrameApp();

  DECLARE_MESSAGE_MAP()
};

class ProbeFrame : public CFrameWnd {
  DECLARE_DYNCREATE(ProbeFrame)

 public:
  ~ProbeFrame() override;

 protected:
  ProbeFrame() = default;
  void OnViewDocFrameApp();
  void OnDocFrameApp();
  void OnFrameApp();
  void OnCloseFrame();

  DECLARE_MESSAGE_MAP()
};

class ProbeBaseView : public CView {
  DECLARE_DYNAMIC(ProbeBaseView)

 protected:
  ProbeBaseView() = default;
  void OnBaseViewOnly();
  void OnBothViewsInBase();

  DECLARE_MESSAGE_MAP()
};

class ProbeView : public ProbeBaseView {
  DECLARE_DYNCREATE(ProbeView)

 public:
  int m_nDraws = 0;
  HDC m_hLastDrawDC = nullptr;

 protected:
  ProbeView() = default;
  void OnPrepareDC(CDC* pDC) override;
  void OnDraw(CDC* pDC) override;
  void OnViewDocFrameApp();
  void OnBothViews();
  void OnDisabled();
  void OnUpdateDisabled(CCmdUI* pCmdUI);
  void OnNextPane();

  DECLARE_MESSAGE_MAP()
};

class ProbeApp : public CWinApp {
 public:
  ProbeApp();

 protected:
  void OnViewDocFrameApp();
  void OnDocFrameApp();
  void OnFrameApp();
  void OnApp();

  DECLARE_MESSAGE_MAP()
};

// A frame with its view on a document of its own, made through a single-document template; gone with
// the fixture.
class ProbeProgram {
 public:
  ProbeProgram();
  ~ProbeProgram();

  CSingleDocTemplate m_template;
  CDocument* m_pDocument = nullptr;
  CFrameWnd* m_pFrame = nullptr;
  ProbeView* m_pView = nullptr;
  HWND m_hFrame = nullptr;
};
