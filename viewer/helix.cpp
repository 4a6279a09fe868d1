// The application object, its start-up and the about box.
#include "helix.h"

#include "helixdoc.h"
#include "helixvw.h"
#include "mainfrm.h"
#include "resource.h"

class CAboutBox : public CDialog {
 public:
  CAboutBox() : CDialog(IDD_ABOUTBOX) {}
  ~CAboutBox() override = default;

 protected:
  void DoDataExchange(CDataExchange* pDX) override { CDialog::DoDataExchange(pDX); }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CAboutBox, CDialog)
END_MESSAGE_MAP()

CHelixApp theApp;

BEGIN_MESSAGE_MAP(CHelixApp, CWinApp)
  ON_COMMAND(ID_APP_ABOUT, OnAppAbout)
  ON_COMMAND(ID_FILE_NEW, CWinApp::OnFileNew)
  ON_COMMAND(ID_FILE_OPEN, CWinApp::OnFileOpen)
END_MESSAGE_MAP()

BOOL CHelixApp::InitInstance() {
  Enable3dControls();
  LoadStdProfileSettings(4);
  AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RUNTIME_CLASS(CHelixDoc), RUNTIME_CLASS(CMainFrame),
                                        RUNTIME_CLASS(CHelixView)));
  OnFileNew();
  // Arguments on the command line are ignored: no file is ever opened from them.
  return TRUE;
}

void CHelixApp::OnAppAbout() {
  CAboutBox about;
  about.DoModal();
}
