#include "file_dialog.h"

#include <commdlg.h>

#include <vector>

#include "doc_template.h"
#include "framework_res.h"
#include "message_box.h"
#include "resources.h"
#include "win_app.h"
#include "wnd.h"

namespace framework {
namespace {

// The system's file dialog library, loaded at the first dialog rather than imported: importing it
// brings several more libraries into every start-up. It comes from the system folder only, so that no
// copy planted beside the program or in the current folder is picked up, and stays loaded for the run.
class FileDialogLibrary {
 public:
  FileDialogLibrary()
      : module_(LoadLibraryExW(L"comdlg32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32)),
        getOpenFileName_(Function<decltype(&GetOpenFileNameW)>("GetOpenFileNameW")),
        getSaveFileName_(Function<decltype(&GetSaveFileNameW)>("GetSaveFileNameW")) {}
  ~FileDialogLibrary() {
    if (module_) FreeLibrary(module_);
  }
  FileDialogLibrary(const FileDialogLibrary&) = delete;
  FileDialogLibrary& operator=(const FileDialogLibrary&) = delete;

  bool Loaded() const { return getOpenFileName_ && getSaveFileName_; }
  BOOL Show(OPENFILENAMEW& dialog, BOOL bOpenFileDialog) const {
    return bOpenFileDialog ? getOpenFileName_(&dialog) : getSaveFileName_(&dialog);
  }

 private:
  template <typename Pointer>
  Pointer Function(const char* name) const {
    if (!module_) return nullptr;
    // Through the generic function type, which converts to any other without a warning.
    return reinterpret_cast<Pointer>(reinterpret_cast<void (*)()>(GetProcAddress(module_, name)));
  }

  HMODULE module_;
  decltype(&GetOpenFileNameW) getOpenFileName_;
  decltype(&GetSaveFileNameW) getSaveFileName_;
};

const FileDialogLibrary& TheFileDialogLibrary() {
  static const FileDialogLibrary library;
  return library;
}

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
  const FileDialogLibrary& library = TheFileDialogLibrary();
  if (!library.Loaded()) {
    AfxMessageBox(AFX_IDP_COMMAND_FAILURE);
    return FALSE;
  }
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
  const BOOL chosen = library.Show(dialog, bOpenFileDialog);
  if (chosen) fileName = buffer.data();
  return chosen;
}

}  // namespace framework
