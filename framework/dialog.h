// A dialog box from a dialog template of the resources, shown modally over the main window (or the
// given parent): OK, Enter, Esc and the close box end it.
#pragma once

#include "wnd.h"

class CDialog;

// What DoDataExchange is asked to do: fill the controls from the members, or the members from the controls.
class CDataExchange {
 public:
  CDataExchange(CDialog* pDlgWnd, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

  BOOL m_bSaveAndValidate;
  CDialog* m_pDlgWnd;
};

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)

 public:
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

  // Shows the dialog and returns the code it ended with, or -1 when it could not be shown.
  virtual INT_PTR DoModal();
  void EndDialog(int nResult);
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

 protected:
  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  virtual void DoDataExchange(CDataExchange* pDX);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The dialog's own defaults run after the dialog procedure declines a message, so there is nothing
  // to call here.
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  UINT m_nIDTemplate;
  CWnd* m_pParentWnd;

 private:
  static INT_PTR CALLBACK DialogProcedure(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

  DECLARE_MESSAGE_MAP()
};
