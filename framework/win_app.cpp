/*
 * Runs a program from start-up to exit. AfxWinMain calls SetUp, then InitInstance, then Run, whose
 * loop offers each message to the windows from its target up to the main one before dispatching
 * it. The main window decides the end: when its frame reports that it is gone, a quit message
 * stops the loop and ExitInstance saves the settings and releases the templates. Documents are
 * opened through the first template.
 */
#include "win_app.h"

#include <commdlg.h>

#include <utility>

#include "doc_template.h"
#include "file_dialog.h"
#include "frame_wnd.h"
#include "framework_res.h"
#include "recent_file_list.h"
#include "resources.h"
#include "wnd.h"

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
  ON_COMMAND(ID_APP_EXIT, OnAppExit)
  ON_COMMAND_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, OnOpenRecentFile)
END_MESSAGE_MAP()

namespace {

CWinApp* g_app = nullptr;

constexpr wchar_t kRecentFileSection[] = L"Recent File List";
constexpr wchar_t kRecentFileEntry[] = L"File%d";
constexpr wchar_t kSettingsSection[] = L"Settings";
constexpr wchar_t kPreviewPagesEntry[] = L"PreviewPages";

// Cuts folder and extension: C:\Tools\demo.exe gives demo. Without a separator, npos + 1 wraps to
// 0 and the whole name stays; without a dot, npos as the length keeps it all.
std::wstring ExecutableBaseName(HINSTANCE instance) {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(instance, path, MAX_PATH);
  std::wstring name(path, length);
  name = name.substr(name.find_last_of(L"\\/") + 1);
  return name.substr(0, name.find_last_of(L'.'));
}

}  // namespace

CWinApp* AfxGetApp() { return g_app; }

CWnd* AfxGetMainWnd() { return g_app ? g_app->GetMainWnd() : nullptr; }

// Registers the object as the program's only application; a second one alive at the same time
// breaks the assertion.
CWinApp::CWinApp(LPCTSTR lpszAppName) {
  ASSERT(g_app == nullptr);
  g_app = this;
  if (lpszAppName) m_pszAppName.Keep(lpszAppName);
}

CWinApp::~CWinApp() {
  if (g_app == this) g_app = nullptr;
}

// The executable's name comes first because both fallbacks below use it. Names that are already
// set are kept.
void CWinApp::SetUp(HINSTANCE hInstance, LPTSTR lpCmdLine, int nCmdShow) {
  m_hInstance = hInstance;
  m_lpCmdLine = lpCmdLine;
  m_nCmdShow = nCmdShow;
  m_pszExeName.Keep(ExecutableBaseName(hInstance));
  if (!m_pszAppName) {
    std::wstring title = framework::LoadResourceString(AFX_IDS_APP_TITLE);
    m_pszAppName.Keep(title.empty() ? std::wstring(m_pszExeName) : std::move(title));
  }
  if (!m_pszProfileName) m_pszProfileName.Keep(std::wstring(m_pszExeName) + L".INI");
}

void CWinApp::SetMainWnd(CFrameWnd* pFrame) { m_pMainWnd = pFrame; }

void CWinApp::OnFrameCreated(CFrameWnd* pFrame) {
  if (!m_pMainWnd) m_pMainWnd = pFrame;
}

// The exchange leaves -1 behind, so a second call for the main window no longer gets the start-up
// state.
int CWinApp::TakeShowState(const CFrameWnd* pFrame) {
  if (pFrame != m_pMainWnd) return -1;
  return std::exchange(m_nCmdShow, -1);
}

void CWinApp::OnFrameDestroyed(CFrameWnd* pFrame) {
  if (pFrame != m_pMainWnd) return;
  m_pMainWnd = nullptr;
  PostQuitMessage(0);
}

BOOL CWinApp::InitInstance() { return TRUE; }

// Climbs from the message's target through its parents and stops after the main window or at the
// top. Windows without a CWnd are passed over, and the first owner that takes the message ends the
// search.
BOOL CWinApp::PreTranslateMessage(MSG* pMsg) {
  if (!m_pMainWnd) return FALSE;
  HWND main = m_pMainWnd->GetSafeHwnd();
  for (HWND window = pMsg->hwnd; window; window = GetParent(window)) {
    CWnd* owner = CWnd::FromHandlePermanent(window);
    if (owner && owner->PreTranslateMessage(pMsg)) return TRUE;
    if (window == main) break;
  }
  return FALSE;
}

int CWinApp::Run() {
  // A start-up that made no main window ends the program at once.
  if (!m_pMainWnd) return ExitInstance();
  MSG msg;
  // GetMessageW gives 0 for WM_QUIT and -1 for an error, so the comparison ends the loop on both.
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (PreTranslateMessage(&msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  ExitInstance();
  return static_cast<int>(msg.wParam);
}

int CWinApp::ExitInstance() {
  if (m_pRecentFileList) SaveStdProfileSettings();
  m_templates.clear();
  return 0;
}

BOOL CWinApp::Enable3dControls() { return TRUE; }

// With nMaxMRU 0 no list is made, and the recent-file functions do nothing if there is none from
// before.
void CWinApp::LoadStdProfileSettings(UINT nMaxMRU) {
  if (nMaxMRU > 0) {
    m_pRecentFileList =
        std::make_unique<CRecentFileList>(ID_FILE_MRU_FILE1, kRecentFileSection, kRecentFileEntry, nMaxMRU);
    m_pRecentFileList->ReadList();
  }
  m_nNumPreviewPages = static_cast<int>(GetProfileInt(kSettingsSection, kPreviewPagesEntry, 0));
}

void CWinApp::SaveStdProfileSettings() {
  if (m_pRecentFileList) m_pRecentFileList->WriteList();
  if (m_nNumPreviewPages != 0) WriteProfileInt(kSettingsSection, kPreviewPagesEntry, m_nNumPreviewPages);
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) { m_templates.emplace_back(pTemplate); }

CDocument* CWinApp::OpenDocumentFile(LPCTSTR lpszFileName) {
  return m_templates.empty() ? nullptr : m_templates.front()->OpenDocumentFile(lpszFileName);
}

void CWinApp::AddToRecentFileList(LPCTSTR lpszPathName) {
  if (m_pRecentFileList) m_pRecentFileList->Add(lpszPathName);
}

// The buffer holds 4095 characters and the terminator; a longer value is cut off.
std::wstring CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault) const {
  wchar_t value[4096];
  const DWORD length = GetPrivateProfileStringW(lpszSection, lpszEntry, lpszDefault, value, 4096, m_pszProfileName);
  return std::wstring(value, length);
}

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) const {
  return GetPrivateProfileIntW(lpszSection, lpszEntry, nDefault, m_pszProfileName);
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue) const {
  return WritePrivateProfileStringW(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue) const {
  return WriteProfileString(lpszSection, lpszEntry, std::to_wstring(nValue).c_str());
}

// With one template, New renews its document without asking which kind to make.
void CWinApp::OnFileNew() {
  if (!m_templates.empty()) m_templates.front()->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {
  std::wstring name;
  CDocTemplate* first = m_templates.empty() ? nullptr : m_templates.front().get();
  if (!framework::PromptFileName(name, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, first)) return;
  OpenDocumentFile(name.c_str());
}

// Sending WM_CLOSE takes the same path as closing the window by hand, instead of ending the loop
// directly.
void CWinApp::OnAppExit() {
  if (m_pMainWnd) m_pMainWnd->SendMessage(WM_CLOSE);
}

void CWinApp::OnOpenRecentFile(UINT nID) {
  if (!m_pRecentFileList) return;
  // Menu numbers run in step with the slots: the third recent-file command gives index 2.
  const int index = static_cast<int>(nID - m_pRecentFileList->m_nStart);
  if (index >= m_pRecentFileList->GetSize() || (*m_pRecentFileList)[index].empty()) return;
  // A copy keeps the path intact should opening the file reorder the list.
  const std::wstring path = (*m_pRecentFileList)[index];
  // A file that cannot be opened loses its place in the list.
  if (!OpenDocumentFile(path.c_str())) m_pRecentFileList->Remove(index);
}

int AfxWinMain(HINSTANCE hInstance, LPTSTR lpCmdLine, int nCmdShow) {
  CWinApp* app = AfxGetApp();
  if (!app) return 1;
  app->SetUp(hInstance, lpCmdLine, nCmdShow);
  // A refused start still goes through ExitInstance, so templates already added are released.
  if (!app->InitInstance()) return app->ExitInstance();
  return app->Run();
}
