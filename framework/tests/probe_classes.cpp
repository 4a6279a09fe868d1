/*
 * Command handlers append a word to one shared log, from which a test tells which target took a
 * command. Some commands are mapped in several classes, and the view, document, frame and
 * application log different words for them. ProbeProgram builds the document, frame and view
 * through its template and clears the log last, so that a test sees only what it caused itself.
 * Its destructor closes the frame if the test has not.
 */
#include "probe_classes.h"

#include "probe_ids.h"

// Constructed on the first call, so the log exists whenever it is asked for, even during static
// initialisation.
std::vector<std::string>& ProbeLog() {
  static std::vector<std::string> log;
  return log;
}

IMPLEMENT_DYNCREATE(ProbeDoc, CDocument)
BEGIN_MESSAGE_MAP(ProbeDoc, CDocument)
  ON_COMMAND(ID_PROBE_VIEW_DOC_FRAME_APP, OnViewDocFrameApp)
  ON_COMMAND(ID_PROBE_DOC_FRAME_APP, OnDocFrameApp)
END_MESSAGE_MAP()
void ProbeDoc::OnViewDocFrameApp() { ProbeLog().push_back("document"); }
void ProbeDoc::OnDocFrameApp() { ProbeLog().push_back("document"); }

IMPLEMENT_DYNCREATE(ProbeFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(ProbeFrame, CFrameWnd)
  ON_COMMAND(ID_PROBE_VIEW_DOC_FRAME_APP, OnViewDocFrameApp)
  ON_COMMAND(ID_PROBE_DOC_FRAME_APP, OnDocFrameApp)
  ON_COMMAND(ID_PROBE_FRAME_APP, OnFrameApp)
  ON_COMMAND(ID_PROBE_CLOSE_FRAME, OnCloseFrame)
END_MESSAGE_MAP()
ProbeFrame::~ProbeFrame() { ProbeLog().push_back("frame deleted"); }
void ProbeFrame::OnViewDocFrameApp() { ProbeLog().push_back("frame"); }
void ProbeFrame::OnDocFrameApp() { ProbeLog().push_back("frame"); }
void ProbeFrame::OnFrameApp() { ProbeLog().push_back("frame"); }
// Reading m_strTitle after DestroyWindow shows that the object is still intact; the destructor's
// own entry has to come later in the log.
void ProbeFrame::OnCloseFrame() {
  DestroyWindow();
  // The object must outlive its window until this handler has returned.
  ProbeLog().push_back(m_strTitle.empty() ? "handler returns" : "handler returns with its title");
}

// The record has no construct routine, so CreateObject returns null for this class; the template
// is given the derived ProbeView instead.
IMPLEMENT_DYNAMIC(ProbeBaseView, CView)
BEGIN_MESSAGE_MAP(ProbeBaseView, CView)
  ON_COMMAND(ID_PROBE_BASE_VIEW_ONLY, OnBaseViewOnly)
  ON_COMMAND(ID_PROBE_BOTH_VIEWS, OnBothViewsInBase)
END_MESSAGE_MAP()
void ProbeBaseView::OnBaseViewOnly() { ProbeLog().push_back("base view"); }
void ProbeBaseView::OnBothViewsInBase() { ProbeLog().push_back("base view"); }

// ID_PROBE_BOTH_VIEWS is found in this map first, while ID_PROBE_BASE_VIEW_ONLY has no entry here
// and is reached through the base class's map.
IMPLEMENT_DYNCREATE(ProbeView, ProbeBaseView)
BEGIN_MESSAGE_MAP(ProbeView, ProbeBaseView)
  ON_COMMAND(ID_PROBE_VIEW_DOC_FRAME_APP, OnViewDocFrameApp)
  ON_COMMAND(ID_PROBE_BOTH_VIEWS, OnBothViews)
  ON_COMMAND(ID_PROBE_DISABLED, OnDisabled)
  ON_UPDATE_COMMAND_UI(ID_PROBE_DISABLED, OnUpdateDisabled)
  ON_COMMAND(ID_NEXT_PANE, OnNextPane)
END_MESSAGE_MAP()
void ProbeView::OnPrepareDC(CDC*) { ProbeLog().push_back("prepare"); }
void ProbeView::OnDraw(CDC* pDC) {
  ProbeLog().push_back("draw");
  ++m_nDraws;
  m_hLastDrawDC = pDC->GetSafeHdc();
}
void ProbeView::OnViewDocFrameApp() { ProbeLog().push_back("view"); }
void ProbeView::OnBothViews() { ProbeLog().push_back("derived view"); }
// This word in the log would reveal that a disabled command was carried out.
void ProbeView::OnDisabled() { ProbeLog().push_back("disabled command ran"); }
void ProbeView::OnUpdateDisabled(CCmdUI* pCmdUI) { pCmdUI->Enable(FALSE); }
void ProbeView::OnNextPane() { ProbeLog().push_back("next pane ran"); }

ProbeApp::ProbeApp() { SetUp(GetModuleHandleW(nullptr), const_cast<LPTSTR>(L""), SW_SHOWNORMAL); }
BEGIN_MESSAGE_MAP(ProbeApp, CWinApp)
  ON_COMMAND(ID_PROBE_VIEW_DOC_FRAME_APP, OnViewDocFrameApp)
  ON_COMMAND(ID_PROBE_DOC_FRAME_APP, OnDocFrameApp)
  ON_COMMAND(ID_PROBE_FRAME_APP, OnFrameApp)
  ON_COMMAND(ID_PROBE_APP, OnApp)
END_MESSAGE_MAP()
void ProbeApp::OnViewDocFrameApp() { ProbeLog().push_back("application"); }
void ProbeApp::OnDocFrameApp() { ProbeLog().push_back("application"); }
void ProbeApp::OnFrameApp() { ProbeLog().push_back("application"); }
void ProbeApp::OnApp() { ProbeLog().push_back("application"); }

ProbeProgram::ProbeProgram()
    : m_template(IDR_PROBE, RUNTIME_CLASS(ProbeDoc), RUNTIME_CLASS(ProbeFrame), RUNTIME_CLASS(ProbeView)) {
  m_pDocument = m_template.OpenDocumentFile(nullptr);
  // Leaves m_pFrame null, which the tests check before they use the program.
  if (!m_pDocument || m_pDocument->GetViews().empty()) return;
  // The cast holds because the template was given ProbeView as its view class.
  m_pView = static_cast<ProbeView*>(m_pDocument->GetViews().front());
  m_pFrame = m_pView->GetParentFrame();
  m_hFrame = m_pFrame->m_hWnd;
  // The probe frame is not the program's main window: its end must not post the end of the test's
  // message loop.
  AfxGetApp()->SetMainWnd(nullptr);
  // Creating the window can already log drawing, which is no part of a test's expectations.
  ProbeLog().clear();
}

// Members are destroyed after this body, so the document owned by m_template outlives the frame
// and the view attached to it.
ProbeProgram::~ProbeProgram() {
  // A test may have destroyed the frame, which deletes it; its window handle tells.
  if (m_hFrame && IsWindow(m_hFrame)) DestroyWindow(m_hFrame);
}
