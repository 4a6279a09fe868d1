/*
 * Runs a top-level frame from the creation of its window to the deletion of the object. LoadFrame
 * creates the window, and within that call OnCreate builds the view and makes it active;
 * InitialUpdateFrame then lets the view prepare itself and shows the frame. After that
 * m_pActiveView leads to the document for the caption and for closing, and is asked first for
 * commands. PostNcDestroy deletes the object, so a frame must come from new and must not be used
 * once its window is gone.
 */
#include "frame_wnd.h"

#include "document.h"
#include "dump_context.h"
#include "resources.h"
#include "view.h"
#include "win_app.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_CLOSE()
  ON_WM_SETFOCUS()
  ON_WM_INITMENUPOPUP()
END_MESSAGE_MAP()

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
  HINSTANCE instance = AfxGetResourceHandle();
  m_strTitle = framework::Field(framework::LoadResourceString(nIDResource), 0);
  // Remembered here because the flag is the framework's own and is taken out of the style before
  // the window is created.
  m_bAddToTitle = (dwDefaultStyle & FWS_ADDTOTITLE) != 0;
  HICON icon = LoadIconW(instance, MAKEINTRESOURCEW(nIDResource));
  HMENU menu = LoadMenuW(instance, MAKEINTRESOURCEW(nIDResource));
  HACCEL accelerators = LoadAcceleratorsW(instance, MAKEINTRESOURCEW(nIDResource));
  // On failure the frame has deleted itself: nothing of it may be touched after CreateEx says no.
  if (!CreateEx(0, framework::FrameOrViewClass(icon), m_strTitle.c_str(), dwDefaultStyle & ~FWS_ADDTOTITLE,
                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, pParentWnd ? pParentWnd->m_hWnd : nullptr, menu,
                pContext)) {
    if (menu && !IsMenu(menu)) menu = nullptr;  // destroyed with a window that existed for a moment
    // A menu that no window has taken over still belongs to this function.
    if (menu) DestroyMenu(menu);
    return FALSE;
  }
  m_hAccelTable = accelerators;
  return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  auto* context = static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams);
  // A frame without a view class is allowed and simply stays empty.
  if (!context || !context->m_pNewViewClass) return 0;
  CObject* object = context->m_pNewViewClass->CreateObject();
  // Returning -1 for WM_CREATE makes the system destroy the window, so LoadFrame fails instead of
  // leaving a frame without its view.
  if (!object) return -1;
  ASSERT(object->IsKindOf(RUNTIME_CLASS(CView)));
  auto* view = static_cast<CView*>(object);
  // The view starts with no size; RecalcLayout gives it one when the frame receives WM_SIZE.
  const RECT nowhere{};
  // A view that fails to be created has deleted itself.
  if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, nowhere, this, AFX_IDW_PANE_FIRST, context)) return -1;
  SetActiveView(view);
  return 0;
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // A minimized frame has no useful client area, and fitting the view to it would shrink the view
  // to nothing.
  if (nType != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::RecalcLayout() {
  // Looked up by number, so a size message that comes before the view exists finds nothing and is
  // ignored.
  HWND pane = GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST);
  if (!pane) return;
  RECT client;
  GetClientRect(&client);
  ::MoveWindow(pane, 0, 0, client.right, client.bottom, TRUE);
}

void CFrameWnd::OnClose() {
  CDocument* document = GetActiveDocument();
  // FALSE means that the user cancelled or the save failed, and the frame stays open.
  if (document && !document->SaveModified()) return;
  // This ends in PostNcDestroy, which deletes the frame, so no member may be used after it.
  DestroyWindow();
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd) {
  if (m_pActiveView) {
    m_pActiveView->SetFocus();
  } else {
    CWnd::OnSetFocus(pOldWnd);
  }
}

void CFrameWnd::OnInitMenuPopup(HMENU hPopupMenu, UINT, BOOL bSysMenu) {
  if (bSysMenu) return;
  const int count = GetMenuItemCount(hPopupMenu);
  for (int index = 0; index < count; ++index) {
    const UINT id = GetMenuItemID(hPopupMenu, index);
    if (id == 0 || id == static_cast<UINT>(-1)) continue;  // separators and popups
    CCmdUI item(id, hPopupMenu, static_cast<UINT>(index));
    // An update handler on the route has the first say. Without one the item is enabled exactly
    // when HasCommandHandler finds a handler for its command.
    if (!OnCmdMsg(id, framework::kUpdateCommandUi, &item)) item.Enable(HasCommandHandler(id));
  }
}

// Beside the frame, so that the base window needs no knowledge of frames.
CFrameWnd* CWnd::GetParentFrame() const {
  // The walk starts above this window, so a frame is never its own parent frame. Windows without a
  // CWnd object are passed over.
  for (HWND parent = ::GetParent(m_hWnd); parent; parent = ::GetParent(parent)) {
    CWnd* wnd = FromHandlePermanent(parent);
    if (wnd && wnd->IsKindOf(RUNTIME_CLASS(CFrameWnd))) return static_cast<CFrameWnd*>(wnd);
  }
  return nullptr;
}

void CFrameWnd::SetActiveView(CView* pViewNew) { m_pActiveView = pViewNew; }

CDocument* CFrameWnd::GetActiveDocument() const {
  return m_pActiveView ? m_pActiveView->GetDocument() : nullptr;
}

void CFrameWnd::InitialUpdateFrame(CDocument*, BOOL bMakeVisible) {
  // The view is prepared before the frame is shown, so that its first painting does not meet an
  // uninitialized view.
  if (m_pActiveView) m_pActiveView->OnInitialUpdate();
  OnUpdateFrameTitle(TRUE);
  if (!bMakeVisible) return;
  CWinApp* app = AfxGetApp();
  // Here -1 stands for no show command. A hidden frame then gets SW_SHOW, while a visible one
  // keeps its state, maximized for example.
  int show = app ? app->TakeShowState(this) : -1;
  if (show == -1 && !IsWindowVisible(m_hWnd)) show = SW_SHOW;
  if (show != -1) ShowWindow(show);
  UpdateWindow();
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
  CDocument* document = GetActiveDocument();
  std::wstring caption = m_strTitle;
  // A document titled "Notes" in a frame titled "App" gives "Notes - App".
  if (bAddToTitle && m_bAddToTitle && document) caption = document->GetTitle() + L" - " + m_strTitle;
  // Setting an equal text would only redraw the caption; a document with several views may ask for
  // this repeatedly.
  if (GetWindowText() != caption) SetWindowText(caption.c_str());
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) {
  // The first object to accept the command ends the route, so a view's handler takes precedence
  // over the application's.
  if (m_pActiveView && m_pActiveView->OnCmdMsg(nID, nCode, pCmdUI)) return TRUE;
  if (CWnd::OnCmdMsg(nID, nCode, pCmdUI)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app && app->OnCmdMsg(nID, nCode, pCmdUI);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
  if (!m_hAccelTable || pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return FALSE;
  // TRUE tells the caller that the key has become a command and must not be dispatched as a key
  // too.
  return TranslateAcceleratorW(m_hWnd, m_hAccelTable, pMsg) != 0;
}

void CFrameWnd::PostNcDestroy() {
  // The application is told first, while the pointer still refers to a living object.
  if (CWinApp* app = AfxGetApp()) app->OnFrameDestroyed(this);
  delete this;
}

void CFrameWnd::AssertValid() const {
  CWnd::AssertValid();
  ASSERT(m_pActiveView == nullptr || m_pActiveView->IsKindOf(RUNTIME_CLASS(CView)));
}

void CFrameWnd::Dump(CDumpContext& dc) const {
  CWnd::Dump(dc);
  dc << "title = " << m_strTitle.c_str() << "\n";
}
