// The application: the one object of a program's framework, with the start-up services, the document
// templates, the message loop (accelerators of the main frame first), the profile file and the
// recent-file list, and the application commands New, Open and Exit.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cmd_target.h"
#include "program_name.h"

class CDocTemplate;
class CDocument;
class CFrameWnd;
class CRecentFileList;
class CWnd;

class CWinApp : public CCmdTarget {
  DECLARE_DYNAMIC(CWinApp)

 public:
  // lpszAppName null: the name comes from string AFX_IDS_APP_TITLE, or else from the executable's name.
  explicit CWinApp(LPCTSTR lpszAppName = nullptr);
  ~CWinApp() override;

  virtual BOOL InitInstance();
  virtual int Run();
  virtual int ExitInstance();
  // Gives the main window's tree its chance at a message before the loop dispatches it.
  virtual BOOL PreTranslateMessage(MSG* pMsg);

  // Where the system draws dialog controls with the three-dimensional look itself, there is nothing to
  // enable; always TRUE.
  BOOL Enable3dControls();
  // Reads the recent-file list (nMaxMRU entries) and the print-preview setting from the profile.
  void LoadStdProfileSettings(UINT nMaxMRU = 4);
  // Writes them back; ExitInstance does it.
  void SaveStdProfileSettings();
  // The application takes ownership of pTemplate.
  void AddDocTemplate(CDocTemplate* pTemplate);
  virtual CDocument* OpenDocumentFile(LPCTSTR lpszFileName);
  virtual void AddToRecentFileList(LPCTSTR lpszPathName);
  CRecentFileList* GetRecentFileList() const { return m_pRecentFileList.get(); }

  std::wstring GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault = L"") const;
  UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) const;
  BOOL WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue) const;
  BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue) const;

  // The framework's start-up before InitInstance: instance, command line, show state, names.
  void SetUp(HINSTANCE hInstance, LPTSTR lpCmdLine, int nCmdShow);

  // The main window, whose lifetime is kept here alone: the first frame that a document template makes
  // while the program has none becomes it; its first showing uses the start-up show state; its end,
  // which every frame reports once its window is gone, ends the message loop.
  CWnd* GetMainWnd() const { return m_pMainWnd; }
  // Names the main window, or none (null); for a program that makes its frames without a template.
  void SetMainWnd(CFrameWnd* pFrame);
  // A template made pFrame for a new document.
  void OnFrameCreated(CFrameWnd* pFrame);
  // The show state of pFrame's first showing: the start-up state, once, for the main window; -1 (none
  // asked for) otherwise.
  int TakeShowState(const CFrameWnd* pFrame);
  // pFrame's window is gone.
  void OnFrameDestroyed(CFrameWnd* pFrame);

  HINSTANCE m_hInstance = nullptr;
  LPTSTR m_lpCmdLine = nullptr;
  int m_nCmdShow = SW_SHOWNORMAL;
  framework::ProgramName m_pszAppName;
  framework::ProgramName m_pszExeName;
  // The profile file: a bare file name, which the system keeps in its Windows folder.
  framework::ProgramName m_pszProfileName;
  int m_nNumPreviewPages = 0;

  // The standard commands; public, so that a program's map can name them as CWinApp's.
  void OnFileNew();
  void OnFileOpen();

 protected:
  void OnAppExit();
  void OnOpenRecentFile(UINT nID);

 private:
  std::vector<std::unique_ptr<CDocTemplate>> m_templates;
  std::unique_ptr<CRecentFileList> m_pRecentFileList;
  CWnd* m_pMainWnd = nullptr;

  DECLARE_MESSAGE_MAP()
};

// The program's application object, or null when it has none.
CWinApp* AfxGetApp();
// The application's main window, or null.
CWnd* AfxGetMainWnd();

// The framework's start-up, message loop and exit; the program's entry point calls it.
int AfxWinMain(HINSTANCE hInstance, LPTSTR lpCmdLine, int nCmdShow);
