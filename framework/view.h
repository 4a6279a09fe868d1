// A view: the child window of a frame that shows a document. Paints go through OnPrepareDC and OnDraw
// between BeginPaint and EndPaint; the next and previous pane commands are disabled, since a view
// stands alone in its frame (the framework has no splitter).
#pragma once

#include "wnd.h"

class CDocument;

class CView : public CWnd {
  DECLARE_DYNAMIC(CView)

 public:
  ~CView() override;

  CDocument* GetDocument() const { return m_pDocument; }

  // Called once the frame holds the view, and again when the document is renewed in place.
  virtual void OnInitialUpdate();
  // The document changed: the default repaints the whole view.
  virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);

  BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;

 protected:
  CView() = default;

  void PostNcDestroy() override;
  virtual void OnPrepareDC(CDC* pDC);
  virtual void OnDraw(CDC* pDC) = 0;

  int OnCreate(LPCREATESTRUCT lpCreateStruct);
  void OnDestroy();
  void OnPaint();
  void OnUpdatePaneMenu(CCmdUI* pCmdUI);

  CDocument* m_pDocument = nullptr;

 private:
  friend class CDocument;

  DECLARE_MESSAGE_MAP()
};
