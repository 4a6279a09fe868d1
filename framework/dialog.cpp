#include "dialog.h"

#include "resources.h"
#include "win_app.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

INT_PTR CDialog::DoModal() {
  // Without a parent the dialog is owned by the main window, which it disables while it runs.
  CWnd* owner = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
  HWND owner_window = owner ? owner->GetSafeHwnd() : nullptr;
  return DialogBoxParamW(AfxGetResourceHandle(), MAKEINTRESOURCEW(m_nIDTemplate), owner_window, &DialogProcedure,
                         reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK CDialog::DialogProcedure(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* wnd = FromHandlePermanent(hWnd);
  if (message == WM_INITDIALOG && !wnd) {
    auto* dialog = reinterpret_cast<CDialog*>(lParam);
    dialog->Attach(hWnd);
    return Dispatch(dialog, hWnd, message, wParam, lParam);
  }
  if (!wnd) return FALSE;
  return Dispatch(wnd, hWnd, message, wParam, lParam);
}

// A dialog procedure's answer: TRUE with the result in DWLP_MSGRESULT when a handler took the message,
// FALSE to leave it to the system's dialog defaults.
LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return OnInitDialog();
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) return FALSE;
  SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, result);
  return TRUE;
}

LRESULT CDialog::DefWindowProc(UINT, WPARAM, LPARAM) { return 0; }

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;  // the system gives the focus to the first control that takes it
}

void CDialog::OnOK() {
  if (UpdateData(TRUE)) EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int nResult) { ::EndDialog(m_hWnd, nResult); }

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
  CDataExchange exchange(this, bSaveAndValidate);
  DoDataExchange(&exchange);
  return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}
