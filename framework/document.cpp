/*
 * Keeps a document's title, path, modified flag and views together and carries out Close, Save and
 * Save As. A save runs from DoFileSave or DoSave to OnSaveDocument, which writes through
 * Serialize; DoSave then records the new name, and SetTitle renews the captions of the frames.
 * Closing asks SaveModified first and then destroys the frames found through the views. The view
 * list holds plain pointers, and AddView and RemoveView change it together with the view's own
 * pointer to the document.
 */
#include "document.h"

#include <commdlg.h>

#include <algorithm>

#include "archive.h"
#include "file.h"
#include "file_dialog.h"
#include "frame_wnd.h"
#include "framework_res.h"
#include "message_box.h"
#include "view.h"
#include "win_app.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
  ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
  ON_COMMAND(ID_FILE_SAVE, OnFileSave)
  ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

namespace {

// The framework's message for a failed open or save: the specific one where the system's error tells
// what went wrong, the general one otherwise.
void ReportFileFailure(LPCTSTR path, DWORD error, bool saving) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
      AfxMessageBox(AfxFormatString1(AFX_IDP_FAILED_INVALID_PATH, path).c_str());
      return;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      AfxMessageBox(
          AfxFormatString1(saving ? AFX_IDP_FAILED_ACCESS_WRITE : AFX_IDP_FAILED_ACCESS_READ, path).c_str());
      return;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      AfxMessageBox(AFX_IDP_FAILED_DISK_FULL);
      return;
    default:
      AfxMessageBox(saving ? AFX_IDP_FAILED_TO_SAVE_DOC : AFX_IDP_FAILED_TO_OPEN_DOC);
  }
}

// GetFullPathNameW returns the length without the null when the result fits, the size it needs
// when it does not, and 0 on failure. A result of up to 259 characters is therefore taken;
// otherwise the path stays as given.
std::wstring FullPath(LPCTSTR path) {
  wchar_t full[MAX_PATH];
  const DWORD length = GetFullPathNameW(path, MAX_PATH, full, nullptr);
  return length > 0 && length < MAX_PATH ? std::wstring(full, length) : std::wstring(path);
}

// Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so "a.txt" comes back
// whole; "C:\d\a.txt" gives "a.txt".
std::wstring FileName(const std::wstring& path) { return path.substr(path.find_last_of(L"\\/") + 1); }

}  // namespace

CDocument::~CDocument() {
  // A view can outlive its document and must not keep a pointer to it.
  for (CView* view : m_views) view->m_pDocument = nullptr;
}

void CDocument::SetTitle(LPCTSTR lpszTitle) {
  m_strTitle = lpszTitle;
  for (CView* view : m_views) {
    CFrameWnd* frame = view->GetParentFrame();
    if (frame) frame->OnUpdateFrameTitle(TRUE);
  }
}

void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU) {
  m_strPathName = FullPath(lpszPathName);
  SetTitle(FileName(m_strPathName).c_str());
  CWinApp* app = AfxGetApp();
  if (bAddToMRU && app) app->AddToRecentFileList(m_strPathName.c_str());
}

void CDocument::AddView(CView* pView) {
  ASSERT(pView->m_pDocument == nullptr);
  m_views.push_back(pView);
  pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView) {
  ASSERT(pView->m_pDocument == this);
  // std::remove only moves the remaining pointers forward; erase then cuts off the leftover tail.
  m_views.erase(std::remove(m_views.begin(), m_views.end(), pView), m_views.end());
  pView->m_pDocument = nullptr;
}

void CDocument::DeleteContents() {}

BOOL CDocument::OnNewDocument() {
  DeleteContents();
  m_strPathName.clear();
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName) {
  CFile file;
  DWORD error = 0;
  // Others may go on reading the file while it is read, but not change it.
  if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &error)) {
    ReportFileFailure(lpszPathName, error, false);
    return FALSE;
  }
  // The old contents go only once the file is open, so a failed open leaves the document as it
  // was.
  DeleteContents();
  // Declared after the file, the archive is destroyed before it, while the handle is still open.
  CArchive archive(&file, CArchive::load);
  Serialize(archive);
  // Cleared after Serialize, because filling the document may itself have set the flag.
  SetModifiedFlag(FALSE);
  return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName) {
  CFile file;
  DWORD error = 0;
  // modeCreate empties an existing file on opening, so Serialize has to write the whole document;
  // shareExclusive keeps other openers out meanwhile.
  if (!file.Open(lpszPathName, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &error)) {
    ReportFileFailure(lpszPathName, error, true);
    return FALSE;
  }
  CArchive archive(&file, CArchive::store);
  Serialize(archive);
  SetModifiedFlag(FALSE);
  return TRUE;
}

void CDocument::OnCloseDocument() {
  // The frames are gathered first, each of them once, since destroying a frame can remove its
  // views from m_views and would upset a loop over that list.
  std::vector<CFrameWnd*> frames;
  for (CView* view : m_views) {
    CFrameWnd* frame = view->GetParentFrame();
    if (frame && std::find(frames.begin(), frames.end(), frame) == frames.end()) frames.push_back(frame);
  }
  for (CFrameWnd* frame : frames) frame->DestroyWindow();
  DeleteContents();
}

BOOL CDocument::SaveModified() {
  if (!IsModified()) return TRUE;
  const std::wstring name = m_strPathName.empty() ? m_strTitle : FileName(m_strPathName);
  switch (AfxMessageBox(AfxFormatString1(AFX_IDP_ASK_TO_SAVE, name.c_str()).c_str(), MB_YESNOCANCEL)) {
    case IDCANCEL:
      return FALSE;
    case IDYES:
      return DoFileSave();
    default:
      // TRUE means that the caller may go on, not that something was saved: the answer No ends
      // here.
      return TRUE;
  }
}

BOOL CDocument::DoSave(LPCTSTR lpszPathName, BOOL bReplace) {
  std::wstring name = lpszPathName ? lpszPathName : L"";
  // A null and an empty name both lead to the dialog. It proposes the present path, or the title
  // when the document has no file yet.
  if (name.empty()) {
    name = m_strPathName.empty() ? m_strTitle : m_strPathName;
    if (!framework::PromptFileName(name, AFX_IDS_SAVEFILE, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, FALSE,
                                   m_pDocTemplate)) {
      return FALSE;
    }
  }
  if (!OnSaveDocument(name.c_str())) return FALSE;
  // Done only after a successful write, so a failed save changes neither path nor title. Without
  // bReplace the document keeps its old name.
  if (bReplace) SetPathName(name.c_str());
  return TRUE;
}

BOOL CDocument::DoFileSave() {
  if (m_strPathName.empty()) return DoSave(nullptr);
  // The file already holds what an unchanged document would write; rewriting it could only lose data.
  if (!IsModified()) return TRUE;
  return DoSave(m_strPathName.c_str());
}

void CDocument::OnFileClose() {
  if (SaveModified()) OnCloseDocument();
}

void CDocument::OnFileSave() { DoFileSave(); }

void CDocument::OnFileSaveAs() { DoSave(nullptr); }
