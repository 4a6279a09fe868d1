#include "file_dialog.h"

#include <commdlg.h>

#include <vector>

#include "doc_template.h"
#include "framework_res.h"
#include "resources.h"
#include "win_app.h"
#include "wnd.h"

namespace framework {
namespace {

// Pairs of filter name and pattern, each ended by a null character, the whole ended by another.
std::wstring Filter(CDocTemplate* pTemplate) {
  std::wstring filter;
  std::wstring name;
  std::wstring extension;
  if (pTemplate && pTemplate->GetDocString(name, CDocTemplate::filterName) &&
      pTemplate->GetDocString(extension, CDocTemplate::filterExt)) {
    filter += name + L'\0' + L'*' + extension + L'\0';
  }
  filter += LoadResourceString(AFX_IDS_ALLFILTER) + L'\0' + L"*.*" + L'\0';
  return filter;
}

}  // namespace

BOOL PromptFileName(std::wstring& fileName, UINT nIDSTitle, DWORD lFlags, BOOL bOpenFileDialog,
                    CDocTemplate* pTemplate) {
  const std::wstring title = LoadResourceString(nIDSTitle);
  const std::wstring filter = Filter(pTemplate);
  std::wstring extension;
  if (pTemplate) pTemplate->GetDocString(extension, CDocTemplate::filterExt);
  if (!extension.empty() && extension.front() == L'.') extension.erase(0, 1);

  std::vector<wchar_t> buffer(MAX_PATH, L'\0');
  fileName.copy(buffer.data(), buffer.size() - 1);

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  CWnd* main = AfxGetMainWnd();
  dialog.hwndOwner = main ? main->GetSafeHwnd() : nullptr;
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = buffer.data();
  dialog.nMaxFile = static_cast<DWORD>(buffer.size());
  dialog.lpstrTitle = title.c_str();
  dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  dialog.Flags = lFlags | OFN_EXPLORER;
  const BOOL chosen = bOpenFileDialog ? GetOpenFileNameW(&dialog) : GetSaveFileNameW(&dialog);
  if (chosen) fileName = buffer.data();
  return chosen;
}

}  // namespace framework
