#include "helixvw.h"

#include "helixdoc.h"
#include "resource.h"

IMPLEMENT_DYNCREATE(CHelixView, CView)

BEGIN_MESSAGE_MAP(CHelixView, CView)
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_COMMAND(ID_MODEL_TRIANGLE_STRIP, OnModelTriangleStrip)
  ON_COMMAND(ID_MODEL_LINE_STRIP, OnModelLineStrip)
  ON_COMMAND(ID_MODEL_POINTS, OnModelPoints)
  ON_COMMAND(ID_ROTATION_90, OnRotation90)
  ON_COMMAND(ID_ROTATION_45, OnRotation45)
  ON_COMMAND(ID_ROTATION_15, OnRotation15)
  ON_COMMAND(ID_ROTATION_0, OnRotation0)
  ON_COMMAND(ID_ROTATION_MINUS5, OnRotationMinus5)
  ON_COMMAND(ID_ROTATION_MINUS15, OnRotationMinus15)
  ON_COMMAND(ID_ROTATION_MINUS30, OnRotationMinus30)
END_MESSAGE_MAP()

CHelixView::CHelixView() : m_fRotation(0.0f), m_nModel(0) {}

void CHelixView::AssertValid() const { CView::AssertValid(); }

void CHelixView::Dump(CDumpContext& dc) const { CView::Dump(dc); }

CHelixDoc* CHelixView::GetDocument() {
  ASSERT(m_pDocument->IsKindOf(RUNTIME_CLASS(CHelixDoc)));
  return static_cast<CHelixDoc*>(m_pDocument);
}

BOOL CHelixView::PreCreateWindow(CREATESTRUCT& cs) {
  cs.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  return CView::PreCreateWindow(cs);
}

int CHelixView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CView::OnCreate(lpCreateStruct) == -1) return -1;
  return 0;
}

void CHelixView::OnDestroy() { CView::OnDestroy(); }

void CHelixView::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  m_cxClient = cx;
  m_cyClient = cy;
}

BOOL CHelixView::OnEraseBkgnd(CDC*) { return TRUE; }

void CHelixView::OnDraw(CDC*) {
  CHelixDoc* pDoc = GetDocument();
  ASSERT_VALID(pDoc);
}

void CHelixView::OnModelTriangleStrip() {
  m_nModel = 0;
  CWnd::SendMessage(WM_PAINT, 0, 0);
}

void CHelixView::OnModelLineStrip() {
  m_nModel = 1;
  CWnd::SendMessage(WM_PAINT, 0, 0);
}

void CHelixView::OnModelPoints() {
  m_nModel = 2;
  CWnd::SendMessage(WM_PAINT, 0, 0);
}

void CHelixView::OnRotation90() {
  m_fRotation = 90.0f;
  CWnd::SendMessage(WM_PAINT, 0, 0);
}

void CHelixView::OnRotation45() {
  m_fRotation = 45.0f;
  CWnd::SendMessage(WM_PAINT, 0, 0);
}

void CHelixView::OnRotation15() {
  m_fRotation = 15.0f;
  CWnd::SendMessage(WM_PAINT, 0, 0);
}

void CHelixView::OnRotation0() {
  m_fRotation = 0.0f;
  CWnd::SendMessage(WM_PAINT, 0, 0);
}

void CHelixView::OnRotationMinus5() {
  m_fRotation = -5.0f;
  CWnd::SendMessage(WM_PAINT, 0, 0);
}

void CHelixView::OnRotationMinus15() {
  m_fRotation = -15.0f;
  CWnd::SendMessage(WM_PAINT, 0, 0);
}

void CHelixView::OnRotationMinus30() {
  m_fRotation = -30.0f;
  CWnd::SendMessage(WM_PAINT, 0, 0);
}
