// A top-level frame: menu, accelerators, icon and title from one resource number, one view filling its
// client area, and the first stop of the command route (active view, its document, the frame, the
// application).
#pragma once

#include <string>

#include "wnd.h"

class CView;
class CDocument;

// Frame style: the caption shows the document's title before the frame's own.
constexpr DWORD FWS_ADDTOTITLE = 0x00008000L;

// The child-window number of a frame's view.
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;

class CFrameWnd : public CWnd {
  DECLARE_DYNCREATE(CFrameWnd)

 public:
  CFrameWnd() = default;
  ~CFrameWnd() override = default;

  // Creates the frame from resource nIDResource: its string's first field as title, its menu, icon and
  // accelerator table; the view of pContext inside.
  virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                         CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);

  // Lets the view take its first look at the document, renews the caption and shows the frame (the main
  // frame in the show state the program was started with).
  virtual void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
  virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
  // Sizes the view to the client area.
  virtual void RecalcLayout();

  CView* GetActiveView() const { return m_pActiveView; }
  void SetActiveView(CView* pViewNew);
  CDocument* GetActiveDocument() const;
  const std::wstring& GetTitle() const { return m_strTitle; }

  BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void AssertValid() const override;
  void Dump(CDumpContext& dc) const override;

  HACCEL m_hAccelTable = nullptr;

 protected:
  // Tells the application that the frame's window is gone, then deletes the frame.
  void PostNcDestroy() override;

  int OnCreate(LPCREATESTRUCT lpCreateStruct);
  void OnSize(UINT nType, int cx, int cy);
  void OnClose();
  void OnSetFocus(CWnd* pOldWnd);
  // Enables each item of an opening popup only when its command is enabled along the route.
  void OnInitMenuPopup(HMENU hPopupMenu, UINT nIndex, BOOL bSysMenu);

  std::wstring m_strTitle;
  bool m_bAddToTitle = false;
  CView* m_pActiveView = nullptr;

  DECLARE_MESSAGE_MAP()
};
