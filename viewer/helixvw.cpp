#include "helixvw.h"

#include <GL/glu.h>

#include <array>
#include <cmath>

#include "helixdoc.h"
#include "resource.h"

namespace {

// What every view asks of its window: single-buffered RGBA drawn by OpenGL, with a depth buffer.
const PIXELFORMATDESCRIPTOR kPixelFormat = {
    sizeof(PIXELFORMATDESCRIPTOR),
    1,
    PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL,
    PFD_TYPE_RGBA,
    24,                      // colour bits
    0, 0, 0, 0, 0, 0, 0, 0,  // colour bit counts and shifts, alpha
    0, 0, 0, 0, 0,           // accumulation
    32,                      // depth bits
    0,                       // stencil
    0,                       // auxiliary buffers
    PFD_MAIN_PLANE,
    0, 0, 0, 0};

// One full turn in radians, as the model has always been drawn with it (8.2e-10 more than two pi).
constexpr double kTurn = 6.283185308;
constexpr double kDegreesPerTurn = 360.0;

// The tube: sixteen sides around the y axis, twelve rings (eleven steps) from height 0 to its top.
constexpr int kSides = 16;
constexpr int kRingSteps = 11;
constexpr double kTubeHeight = 3.5;
// The third point of a ring step's normal stands this far straight above the step's first vertex.
constexpr double kNormalRise = 1.0;
constexpr GLfloat kPointSize = 5.0f;

const GLenum kPrimitives[] = {GL_TRIANGLE_STRIP, GL_LINE_STRIP, GL_POINTS};
const GLfloat kRed[] = {0.9f, 0.1f, 0.2f, 1.0f};
const GLfloat kBlue[] = {0.2f, 0.1f, 0.9f, 1.0f};

// The tube's point at `angle` radians around the axis and at `height`: cosine and sine in double
// precision, each stored as a float.
void RingPoint(float angle, float height, float point[3]) {
  point[0] = static_cast<float>(std::cos(static_cast<double>(angle)));
  point[1] = height;
  point[2] = static_cast<float>(std::sin(static_cast<double>(angle)));
}

void SetFixedState() {
  const GLfloat white[] = {1.0f, 1.0f, 1.0f, 1.0f};
  const GLfloat light_position[] = {3.0f, 3.0f, 4.0f, 0.0f};  // directional, fixed in eye coordinates
  const GLfloat shininess[] = {128.0f};
  const GLfloat diffuse[] = {0.1f, 0.5f, 0.8f, 1.0f};
  glLightfv(GL_LIGHT0, GL_SPECULAR, white);
  glLightfv(GL_LIGHT0, GL_POSITION, light_position);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_DEPTH_TEST);
  glMaterialfv(GL_FRONT, GL_SPECULAR, white);
  glMaterialfv(GL_FRONT, GL_SHININESS, shininess);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
  glShadeModel(GL_FLAT);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

}  // namespace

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

// A view whose surface could not be set up keeps m_hRC null and draws nothing.
int CHelixView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CView::OnCreate(lpCreateStruct) == -1) return -1;
  m_hDC = ::GetDC(m_hWnd);
  ASSERT(m_hDC != nullptr);
  const int nPixelFormat = ChoosePixelFormat(m_hDC, &kPixelFormat);
  VERIFY(SetPixelFormat(m_hDC, nPixelFormat, &kPixelFormat));
  m_hRC = wglCreateContext(m_hDC);
  ASSERT(m_hRC != nullptr);
  const BOOL bCurrent = wglMakeCurrent(m_hDC, m_hRC);
  ASSERT(bCurrent);
  if (!bCurrent && m_hRC) {
    wglDeleteContext(m_hRC);
    m_hRC = nullptr;
  }
  if (m_hRC) SetFixedState();
  return 0;
}

void CHelixView::OnDestroy() {
  CView::OnDestroy();
  if (m_hRC) {
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(m_hRC);
    m_hRC = nullptr;
  }
  if (m_hDC) {
    ::ReleaseDC(m_hWnd, m_hDC);
    m_hDC = nullptr;
  }
}

void CHelixView::OnSize(UINT nType, int cx, int cy) {
  CView::OnSize(nType, cx, cy);
  m_cxClient = cx;
  m_cyClient = cy;
  SetProjection();
}

// An empty client area (a minimised window) keeps the last projection: the ratio has no value then.
void CHelixView::SetProjection() {
  if (!m_hRC || m_cxClient == 0 || m_cyClient == 0) return;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  if (m_cxClient > m_cyClient) {
    glFrustum(m_cxClient * -2.5 / m_cyClient, m_cxClient * 2.5 / m_cyClient, -2.5, 2.5, 4.0, 25.0);
  } else {
    glFrustum(-2.5, 2.5, m_cyClient * -2.5 / m_cxClient, m_cyClient * 2.5 / m_cxClient, 4.0, 25.0);
  }
}

BOOL CHelixView::OnEraseBkgnd(CDC*) { return TRUE; }

void CHelixView::OnDraw(CDC*) {
  CHelixDoc* pDoc = GetDocument();
  ASSERT_VALID(pDoc);
  if (!m_hRC) return;
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  RenderScene();
  glFlush();
}

void CHelixView::RenderScene() {
  glViewport(0, 0, m_cxClient, m_cyClient);
  DrawAxes();
  DrawTube();
}

void CHelixView::DrawAxes() {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(6.0, 2.0, -0.5, 0.0, 2.0, 0.0, 0.0, 1.0, 0.0);
  DrawAxisRuler(-5.0f, 5.0f, 0, 20);
  DrawAxisRuler(-5.0f, 5.0f, 1, 20);
  DrawAxisRuler(-5.0f, 5.0f, 2, 20);
}

// The two half-axes, red below zero and green above, then `count` ticks across the axis from `from` on,
// the first half red. Lighting is off so that the lines show their plain colours.
void CHelixView::DrawAxisRuler(float from, float to, int axis, int count) {
  const int along = (axis == 0 || axis == 1) ? axis : 2;
  const float step = (to - from) / count;
  GLfloat tick_half[3] = {0.0f, 0.0f, 0.0f};
  tick_half[along == 1 ? 0 : 1] = 0.05f;  // across the axis: along x for the y ruler, along y for the others
  const GLfloat origin[3] = {0.0f, 0.0f, 0.0f};
  GLfloat start[3] = {0.0f, 0.0f, 0.0f};
  GLfloat end[3] = {0.0f, 0.0f, 0.0f};
  start[along] = from;
  end[along] = from + count * step;

  glDisable(GL_LIGHTING);
  glBegin(GL_LINES);
  glColor3f(1.0f, 0.0f, 0.0f);
  glVertex3fv(start);
  glVertex3fv(origin);
  glColor3f(0.0f, 1.0f, 0.0f);
  glVertex3fv(origin);
  glVertex3fv(end);
  GLfloat tick_at[3] = {start[0], start[1], start[2]};
  for (int tick = 0; tick < count; ++tick) {
    if (tick < count / 2) {
      glColor3f(1.0f, 0.0f, 0.0f);
    } else {
      glColor3f(0.0f, 1.0f, 0.0f);
    }
    const GLfloat low[3] = {tick_at[0] - tick_half[0], tick_at[1] - tick_half[1], tick_at[2] - tick_half[2]};
    const GLfloat high[3] = {tick_at[0] + tick_half[0], tick_at[1] + tick_half[1], tick_at[2] + tick_half[2]};
    glVertex3fv(low);
    glVertex3fv(high);
    tick_at[along] += step;
  }
  glEnd();
  glEnable(GL_LIGHTING);
}

// Sixteen strips from the bottom ring to the top one, each ring turned `twist` further than the one
// below. Each strip zig-zags between its edge at the higher angle (side + 1: red vertices) and its edge
// at the lower angle (side: blue vertices).
void CHelixView::DrawTube() {
  glPushMatrix();
  glPolygonMode(GL_BACK, GL_LINE);
  glPointSize(kPointSize);
  const float twist = static_cast<float>(m_fRotation * kTurn / kDegreesPerTurn / kRingSteps);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, kBlue);
  for (int side = 0; side < kSides; ++side) {
    glBegin(kPrimitives[m_nModel]);
    int vertex_count = 0;
    for (int ring = 0; ring <= kRingSteps; ++ring) {
      const float height = static_cast<float>(ring * kTubeHeight / kRingSteps);
      const double ring_turn = static_cast<double>(ring) * twist;
      float low_edge[3];
      RingPoint(static_cast<float>(side * kTurn / kSides + ring_turn), height, low_edge);
      float high_edge[3];
      RingPoint(static_cast<float>((side + 1) * kTurn / kSides + ring_turn), height, high_edge);
      const float above_high_edge[3] = {high_edge[0], static_cast<float>(height + kNormalRise), high_edge[2]};
      glNormal3fv(ComputeNormal(high_edge, low_edge, above_high_edge).data());
      glMaterialfv(GL_FRONT, GL_DIFFUSE, vertex_count++ % 2 == 0 ? kRed : kBlue);
      glVertex3fv(high_edge);
      glMaterialfv(GL_FRONT, GL_DIFFUSE, vertex_count++ % 2 == 0 ? kRed : kBlue);
      glVertex3fv(low_edge);
    }
    glEnd();
  }
  glPopMatrix();
}

// The unit vector along (a - b) x (a - c).
std::array<GLfloat, 3> CHelixView::ComputeNormal(const float a[3], const float b[3], const float c[3]) {
  const float u[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  const float v[3] = {a[0] - c[0], a[1] - c[1], a[2] - c[2]};
  std::array<GLfloat, 3> normal = {
      static_cast<float>(static_cast<double>(u[1]) * v[2] - static_cast<double>(v[1]) * u[2]),
      static_cast<float>(static_cast<double>(u[2]) * v[0] - static_cast<double>(v[2]) * u[0]),
      static_cast<float>(static_cast<double>(v[1]) * u[0] - static_cast<double>(u[1]) * v[0])};
  const double length = std::sqrt(static_cast<double>(normal[1]) * normal[1] +
                                  static_cast<double>(normal[2]) * normal[2] +
                                  static_cast<double>(normal[0]) * normal[0]);
  for (GLfloat& component : normal) component = static_cast<float>(component / length);
  return normal;
}

// The paint is sent, not queued through Invalidate: it runs inside the command, so the new picture is
// complete when the command returns, and the whole scene is redrawn whatever part of the window is due.
template <typename Setting>
void CHelixView::StoreAndPaint(Setting& setting, Setting value) {
  setting = value;
  CWnd::SendMessage(WM_PAINT, 0, 0);
}

void CHelixView::OnModelTriangleStrip() { StoreAndPaint(m_nModel, 0); }
void CHelixView::OnModelLineStrip() { StoreAndPaint(m_nModel, 1); }
void CHelixView::OnModelPoints() { StoreAndPaint(m_nModel, 2); }
void CHelixView::OnRotation90() { StoreAndPaint(m_fRotation, 90.0f); }
void CHelixView::OnRotation45() { StoreAndPaint(m_fRotation, 45.0f); }
void CHelixView::OnRotation15() { StoreAndPaint(m_fRotation, 15.0f); }
void CHelixView::OnRotation0() { StoreAndPaint(m_fRotation, 0.0f); }
void CHelixView::OnRotationMinus5() { StoreAndPaint(m_fRotation, -5.0f); }
void CHelixView::OnRotationMinus15() { StoreAndPaint(m_fRotation, -15.0f); }
void CHelixView::OnRotationMinus30() { StoreAndPaint(m_fRotation, -30.0f); }
