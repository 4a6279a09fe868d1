/*
 * Ties a view's life to its window and its document. The view joins the document named in the
 * creation context, leaves it in its destructor, and deletes itself once its window is gone.
 * Commands try the view's own map first, then the document.
 */
#include "view.h"

#include "document.h"
#include "frame_wnd.h"
#include "framework_res.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_PAINT()
  ON_UPDATE_COMMAND_UI_RANGE(ID_NEXT_PANE, ID_PREV_PANE, OnUpdatePaneMenu)
END_MESSAGE_MAP()

CView::~CView() {
  if (m_pDocument) m_pDocument->RemoveView(this);
}

int CView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  auto* context = static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams);
  if (context && context->m_pCurrentDoc) context->m_pCurrentDoc->AddView(this);
  return 0;
}

// The frame must drop its active view before the window goes, or it would keep a pointer to a
// deleted object.
void CView::OnDestroy() {
  CFrameWnd* frame = GetParentFrame();
  if (frame && frame->GetActiveView() == this) frame->SetActiveView(nullptr);
  CWnd::OnDestroy();
}

void CView::PostNcDestroy() { delete this; }

void CView::OnPaint() {
  CPaintDC dc(this);
  OnPrepareDC(&dc);
  OnDraw(&dc);
}

void CView::OnPrepareDC(CDC*) {}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

void CView::OnUpdatePaneMenu(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }

BOOL CView::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) {
  if (CWnd::OnCmdMsg(nID, nCode, pCmdUI)) return TRUE;
  return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pCmdUI);
}
