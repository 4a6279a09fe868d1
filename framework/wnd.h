// A window owned by a framework object: the object is found from its HWND in its thread's table of
// owners, entered when the window's first message arrives and left after WM_NCDESTROY, and every message
// is dispatched through the object's message map before the default processing.
#pragma once

#include <string>

#include "cmd_target.h"
#include "create_context.h"
#include "dc.h"

class CFrameWnd;

class CWnd : public CCmdTarget {
  DECLARE_DYNAMIC(CWnd)

 public:
  CWnd() = default;
  ~CWnd() override;

  HWND GetSafeHwnd() const { return m_hWnd; }
  // The object that owns `hWnd`, a window of the calling thread, or null when it has none.
  static CWnd* FromHandlePermanent(HWND hWnd);

  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
  BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = nullptr);
  virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                      CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr);
  virtual BOOL DestroyWindow();

  // Sends synchronously; the window must exist.
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

  BOOL ShowWindow(int nCmdShow);
  void UpdateWindow();
  void Invalidate(BOOL bErase = TRUE);
  void SetWindowText(LPCTSTR lpszString);
  std::wstring GetWindowText() const;
  void GetClientRect(LPRECT lpRect) const;
  void SetFocus();
  // The nearest frame window among this window's parents, or null.
  CFrameWnd* GetParentFrame() const;

  // A chance to handle a message before the message loop dispatches it; TRUE when handled.
  virtual BOOL PreTranslateMessage(MSG* pMsg);

  HWND m_hWnd = nullptr;

  // The window procedure of the framework's window classes.
  static LRESULT CALLBACK WindowProcedure(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

 protected:
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Looks the message up in the maps; TRUE with *pResult set when a handler took it.
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // WM_COMMAND: carries out an enabled menu or key command along the command route.
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Runs once the window is gone and its last message has returned; frames and views delete themselves.
  virtual void PostNcDestroy();

  // The default processing of the message being handled.
  LRESULT Default();

  int OnCreate(LPCREATESTRUCT lpCreateStruct);
  void OnDestroy();
  void OnSize(UINT nType, int cx, int cy);
  BOOL OnEraseBkgnd(CDC* pDC);
  void OnPaint();
  void OnClose();
  void OnSetFocus(CWnd* pOldWnd);

  // Ties this object to `hWnd` and routes the window's messages here; the window procedure must
  // already be the framework's (or a dialog procedure of the framework's).
  void Attach(HWND hWnd);
  // Unties the object from its window after WM_NCDESTROY; PostNcDestroy follows when dispatch unwinds.
  void DetachDestroyed();
  // Dispatches one message to the owner of `hWnd`, deferring PostNcDestroy until the outermost returns.
  static LRESULT Dispatch(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
  // The object whose window is being created on this thread, until its first message attaches it.
  static CWnd*& ObjectBeingCreated();

 private:
  int m_nDispatchDepth = 0;
  bool m_bPostNcDestroyPending = false;
};

namespace framework {
// The window class shared by frames and views: full repaint on a change of width or height.
LPCTSTR FrameOrViewClass(HICON hIcon);
}  // namespace framework

namespace framework::thunks {
template <auto handler>
LRESULT SetFocus(CCmdTarget& target, WPARAM wParam, LPARAM) {
  Expect<handler, void(CWnd*)>();
  (Target<handler>(target).*handler)(CWnd::FromHandlePermanent(reinterpret_cast<HWND>(wParam)));
  return 0;
}
}  // namespace framework::thunks
