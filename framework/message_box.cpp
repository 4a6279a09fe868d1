/*
 * Shows message boxes and builds their texts from the string table. Both steps work without a main
 * window or application object; the box then has no owner or the system's default caption.
 */
#include "message_box.h"

#include "resources.h"
#include "win_app.h"
#include "wnd.h"

int AfxMessageBox(LPCTSTR lpszText, UINT nType) {
  CWinApp* app = AfxGetApp();
  CWnd* main = AfxGetMainWnd();
  if ((nType & MB_ICONMASK) == 0) {
    // A caller's own icon is kept. Otherwise a plain OK box gets the exclamation mark and one with
    // a choice, such as MB_YESNOCANCEL, the question mark.
    nType |= (nType & MB_TYPEMASK) == MB_OK ? MB_ICONEXCLAMATION : MB_ICONQUESTION;
  }
  const wchar_t* caption = app ? static_cast<LPCTSTR>(app->m_pszAppName) : nullptr;
  return MessageBoxW(main ? main->GetSafeHwnd() : nullptr, lpszText, caption, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType) {
  return AfxMessageBox(framework::LoadResourceString(nIDPrompt).c_str(), nType);
}

std::wstring AfxFormatString1(UINT nIDS, LPCTSTR lpsz1) {
  std::wstring text = framework::LoadResourceString(nIDS);
  const std::wstring value = lpsz1;
  // The search goes on behind the inserted value, so a "%1" inside a path is not replaced again
  // and the loop ends.
  for (size_t at = text.find(L"%1"); at != std::wstring::npos; at = text.find(L"%1", at + value.size())) {
    text.replace(at, 2, value);
  }
  return text;
}
