// The bare baseline for helix's benchmark: a plain Win32 program with no framework, a frame with a menu
// and one child window that sets the same pixel format and draws the same scene with the same OpenGL
// calls. It is the reference for what this platform allows; the scene code below mirrors CHelixView call
// for call. Its Rotation command takes the road a program written by hand would: a WM_COMMAND to the
// frame, whose procedure stores the twist and sends the view its paint.
//
//   baseline.exe                                   shows the picture until closed (start-up measurement)
//   baseline.exe --turns MINE THEIRS FIRST REPS OUT  REPS turns at 800 x 600 (see turns.h), rows into OUT:
//                                                  a paint of the scene sent to the view, or in every
//                                                  second turn a Rotation command sent to the frame, and
//                                                  then an empty paint
//   baseline.exe --steps MINE THEIRS FIRST REPS OUT  the same turns, each paint and command traced step by
//                                                  step (see step_marks.h), one line each into OUT
#include <windows.h>
#include <GL/gl.h>
#include <GL/glu.h>
#include <shellapi.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "step_marks.h"
#include "turns.h"

namespace {

// Opens a frame window whose child view paints a lit, twisted tube and three axis rulers with
// OpenGL, either until closed or as a series of timed paints. The view procedure drives the
// drawing: creation sets up the context and fixed state, sizing stores the client size and
// projection, and painting draws from them. The timing code and the paint code communicate only
// through the global scene, which is changed between paints sent directly to the view. The pixel
// format asks for no double buffer, so a flush ends a paint and no buffer swap is needed.
const PIXELFORMATDESCRIPTOR kPixelFormat = {
    sizeof(PIXELFORMATDESCRIPTOR), 1, PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL, PFD_TYPE_RGBA, 24,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32, 0, 0, PFD_MAIN_PLANE, 0, 0, 0, 0};

// What the next paint will show. WM_SIZE fills the size, and the timing turns change the twist, in
// degrees, and the empty flag. The model indexes the three primitives in DrawTube, so it must stay
// within 0 to 2.
struct Scene {
  int cx = 0;
  int cy = 0;
  float rotation = 0.0f;
  int model = 0;
  bool empty = false;  // clear and flush only: the floor of a paint
};
Scene g_scene;

// The window's device context and a current rendering context on it, from creation to destruction.
class GlSurface {
 public:
  // The pixel format has to be set before the rendering context is created, and the context must
  // be current before any GL call takes effect.
  explicit GlSurface(HWND window) : window_(window), dc_(GetDC(window)) {
    SetPixelFormat(dc_, ChoosePixelFormat(dc_, &kPixelFormat), &kPixelFormat);
    context_ = wglCreateContext(dc_);
    wglMakeCurrent(dc_, context_);
  }
  ~GlSurface() {
    // Teardown runs in reverse: the context is released from the thread, then deleted, and only
    // then does its device context go back to the window.
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(context_);
    ReleaseDC(window_, dc_);
  }
  GlSurface(const GlSurface&) = delete;
  GlSurface& operator=(const GlSurface&) = delete;

 private:
  HWND window_;
  HDC dc_;
  HGLRC context_ = nullptr;
};
// Filled in the view's WM_CREATE and emptied in its WM_DESTROY, so the surface is released while
// its window still exists.
std::optional<GlSurface> g_surface;

void SetFixedState() {
  const GLfloat white[] = {1.0f, 1.0f, 1.0f, 1.0f};
  const GLfloat light_position[] = {3.0f, 3.0f, 4.0f, 0.0f};
  const GLfloat shininess[] = {128.0f};
  const GLfloat diffuse[] = {0.1f, 0.5f, 0.8f, 1.0f};
  glLightfv(GL_LIGHT0, GL_SPECULAR, white);
  // The fourth component 0 makes the light directional. The modelview matrix is still the identity
  // here, so the direction is fixed relative to the eye and the camera set later does not move it.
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

void SetProjection() {
  // A minimised window reports a zero size; returning keeps the last projection and avoids
  // dividing by zero.
  if (g_scene.cx == 0 || g_scene.cy == 0) return;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The shorter side always spans -2.5 to 2.5 and the longer one grows with the ratio, so shapes
  // keep their proportions. At 800 x 600 the horizontal range is 800 * 2.5 / 600, about 3.33 each
  // way.
  if (g_scene.cx > g_scene.cy) {
    glFrustum(g_scene.cx * -2.5 / g_scene.cy, g_scene.cx * 2.5 / g_scene.cy, -2.5, 2.5, 4.0, 25.0);
  } else {
    glFrustum(-2.5, 2.5, g_scene.cy * -2.5 / g_scene.cx, g_scene.cy * 2.5 / g_scene.cx, 4.0, 25.0);
  }
}

void DrawAxisRuler(float from, float to, int axis, int count) {
  const int a = axis == 0 || axis == 1 ? axis : 2;
  // From -5 to 5 with 20 ticks the step is 0.5: ticks stand at -5, -4.5 and so on up to 4.5, with
  // none at the far end. The tick at 0 has k = 10 and is the first green one.
  const float step = (to - from) / count;
  GLfloat tick[3] = {0.0f, 0.0f, 0.0f};
  // Ticks must lie across the ruler: along x for the y axis, along y for the other two.
  tick[a == 1 ? 0 : 1] = 0.05f;
  GLfloat start[3] = {0.0f, 0.0f, 0.0f};
  GLfloat end[3] = {0.0f, 0.0f, 0.0f};
  const GLfloat origin[3] = {0.0f, 0.0f, 0.0f};
  start[a] = from;
  end[a] = from + count * step;
  glDisable(GL_LIGHTING);
  glBegin(GL_LINES);
  glColor3f(1.0f, 0.0f, 0.0f);
  glVertex3fv(start);
  glVertex3fv(origin);
  glColor3f(0.0f, 1.0f, 0.0f);
  glVertex3fv(origin);
  glVertex3fv(end);
  GLfloat p[3] = {start[0], start[1], start[2]};
  for (int k = 0; k < count; ++k) {
    if (k < count / 2) {
      glColor3f(1.0f, 0.0f, 0.0f);
    } else {
      glColor3f(0.0f, 1.0f, 0.0f);
    }
    const GLfloat low[3] = {p[0] - tick[0], p[1] - tick[1], p[2] - tick[2]};
    const GLfloat high[3] = {p[0] + tick[0], p[1] + tick[1], p[2] + tick[2]};
    glVertex3fv(low);
    glVertex3fv(high);
    p[a] += step;
  }
  glEnd();
  glEnable(GL_LIGHTING);
}

// Loads the camera into the modelview matrix, replacing what the previous paint left. DrawTube
// relies on it, so the axes have to be drawn first.
void DrawAxes() {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(6.0, 2.0, -0.5, 0.0, 2.0, 0.0, 0.0, 1.0, 0.0);
  DrawAxisRuler(-5.0f, 5.0f, 0, 20);
  DrawAxisRuler(-5.0f, 5.0f, 1, 20);
  DrawAxisRuler(-5.0f, 5.0f, 2, 20);
}

// Normalises the cross product (a - b) x (a - c) and makes it the current normal, so it applies to
// the vertices sent afterwards. The points must not lie on one line, or the length is zero. For
// the first step of an untwisted tube, u is about (-0.08, 0, 0.38) and v is (0, -1, 0), giving
// about (0.98, 0, 0.20), which points outwards.
void ComputeNormal(const float a[3], const float b[3], const float c[3]) {
  const float u[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  const float v[3] = {a[0] - c[0], a[1] - c[1], a[2] - c[2]};
  float n[3] = {static_cast<float>(static_cast<double>(u[1]) * v[2] - static_cast<double>(v[1]) * u[2]),
                static_cast<float>(static_cast<double>(u[2]) * v[0] - static_cast<double>(v[2]) * u[0]),
                static_cast<float>(static_cast<double>(v[1]) * u[0] - static_cast<double>(u[1]) * v[0])};
  const double length = std::sqrt(static_cast<double>(n[1]) * n[1] + static_cast<double>(n[2]) * n[2] +
                                  static_cast<double>(n[0]) * n[0]);
  for (float& component : n) component = static_cast<float>(component / length);
  glNormal3fv(n);
}

void DrawTube() {
  static const GLenum kPrimitives[] = {GL_TRIANGLE_STRIP, GL_LINE_STRIP, GL_POINTS};
  const GLfloat red[] = {0.9f, 0.1f, 0.2f, 1.0f};
  const GLfloat blue[] = {0.2f, 0.1f, 0.9f, 1.0f};
  glPushMatrix();
  // Back faces are drawn as outlines, so the inside of the tube appears as wireframe.
  glPolygonMode(GL_BACK, GL_LINE);
  glPointSize(5.0f);
  // Radians added per ring. At 45 degrees that is about 0.0714, and the top ring, j = 11, ends up
  // turned by the full 45.
  const float twist = static_cast<float>(g_scene.rotation * 6.283185308 / 360.0 / 11.0);
  glMaterialfv(GL_FRONT, GL_DIFFUSE, blue);
  for (int i = 0; i < 16; ++i) {
    glBegin(kPrimitives[g_scene.model]);
    // Restarts for each strip and advances twice per ring, so vertex a is always red and vertex b
    // always blue.
    int count = 0;
    for (int j = 0; j <= 11; ++j) {
      const float y = static_cast<float>(j * 3.5 / 11.0);
      const float angle_b = static_cast<float>(i * 6.283185308 / 16.0 + static_cast<double>(j) * twist);
      const float b[3] = {static_cast<float>(std::cos(static_cast<double>(angle_b))), y,
                          static_cast<float>(std::sin(static_cast<double>(angle_b)))};
      const float angle_a = static_cast<float>((i + 1) * 6.283185308 / 16.0 + static_cast<double>(j) * twist);
      const float a[3] = {static_cast<float>(std::cos(static_cast<double>(angle_a))), y,
                          static_cast<float>(std::sin(static_cast<double>(angle_a)))};
      const float c[3] = {a[0], static_cast<float>(y + 1.0), a[2]};
      ComputeNormal(a, b, c);
      glMaterialfv(GL_FRONT, GL_DIFFUSE, count++ % 2 == 0 ? red : blue);
      glVertex3fv(a);
      glMaterialfv(GL_FRONT, GL_DIFFUSE, count++ % 2 == 0 ? red : blue);
      glVertex3fv(b);
    }
    glEnd();
  }
  glPopMatrix();
}

void Paint() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Skipping the scene leaves the clear and flush, whose time can be set against that of a full
  // paint.
  if (!g_scene.empty) {
    glViewport(0, 0, g_scene.cx, g_scene.cy);
    DrawAxes();
    DrawTube();
  }
  glFlush();
}

LRESULT CALLBACK ViewProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE:
      g_surface.emplace(window);
      SetFixedState();
      return 0;
    case WM_SIZE:
      g_scene.cx = LOWORD(lparam);
      g_scene.cy = HIWORD(lparam);
      SetProjection();
      return 0;
    case WM_ERASEBKGND:
      // Claims the background is erased, so nothing fills the window before glClear does and the
      // picture does not flicker.
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // BeginPaint validates the window; without it WM_PAINT would keep coming. Drawing goes
      // through the surface's own device context, so a WM_PAINT sent with nothing invalid still
      // redraws the whole scene.
      BeginPaint(window, &paint);
      Paint();
      EndPaint(window, &paint);
      return 0;
    }
    case WM_DESTROY:
      g_surface.reset();
      return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

HWND g_view = nullptr;

// The frame's menu: the two Rotation items that the benchmark chooses.
constexpr UINT kRotation45 = 1;
constexpr UINT kRotationMinus15 = 2;

HMENU CreateFrameMenu() {
  HMENU rotation = CreatePopupMenu();
  AppendMenuW(rotation, MF_STRING, kRotation45, L"45");
  AppendMenuW(rotation, MF_STRING, kRotationMinus15, L"-15");
  HMENU bar = CreateMenu();
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(rotation), L"&Rotation");
  return bar;
}

// What a Rotation command does: stores the twist and repaints the view before it returns.
LRESULT ShowRotation(float degrees) {
  g_scene.rotation = degrees;
  SendMessageW(g_view, WM_PAINT, 0, 0);
  return 0;
}

LRESULT CALLBACK FrameProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_COMMAND:
      switch (LOWORD(wparam)) {
        case kRotation45:
          return ShowRotation(45.0f);
        case kRotationMinus15:
          return ShowRotation(-15.0f);
      }
      break;
    case WM_CREATE:
      g_view = CreateWindowExW(0, L"BaselineView", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                               0, 0, 0, 0, window, nullptr, GetModuleHandleW(nullptr), nullptr);
      return g_view ? 0 : -1;
    case WM_SIZE:
      MoveWindow(g_view, 0, 0, LOWORD(lparam), HIWORD(lparam), TRUE);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

HWND CreateFrame(HINSTANCE instance, int width, int height) {
  WNDCLASSW view_class{};
  view_class.style = CS_HREDRAW | CS_VREDRAW;
  view_class.lpfnWndProc = ViewProcedure;
  view_class.hInstance = instance;
  view_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  view_class.lpszClassName = L"BaselineView";
  WNDCLASSW frame_class{};
  frame_class.style = CS_HREDRAW | CS_VREDRAW;
  frame_class.lpfnWndProc = FrameProcedure;
  frame_class.hInstance = instance;
  frame_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  frame_class.lpszClassName = L"BaselineFrame";
  if (!RegisterClassW(&view_class) || !RegisterClassW(&frame_class)) return nullptr;
  HMENU menu = CreateFrameMenu();
  // The frame owns its menu from here on and destroys it with itself.
  const HWND frame = CreateWindowExW(0, L"BaselineFrame", L"baseline", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                     CW_USEDEFAULT, CW_USEDEFAULT, width, height, nullptr, menu, instance, nullptr);
  if (!frame) DestroyMenu(menu);
  return frame;
}

int RunMessageLoop() {
  MSG msg;
  // Stops on WM_QUIT, which returns 0, and also on an error, which returns -1.
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}

// One turn: a paint of the scene or, in odd turns, a Rotation command, then an empty paint. Each is timed
// first in its turn, as helix's command is: a paint right after another in the same turn costs more, its
// picture's copy meeting the one before it. The twist changes every second turn, as helix's does, so that
// both kinds draw both twists.
int TimePaintsInTurns(HWND frame, const std::vector<std::wstring>& args) {
  RECT client = {0, 0, 800, 600};
  AdjustWindowRect(&client, WS_OVERLAPPEDWINDOW, TRUE);
  SetWindowPos(frame, nullptr, 0, 0, client.right - client.left, client.bottom - client.top,
               SWP_NOZORDER | SWP_NOMOVE);
  ShowWindow(frame, SW_SHOWNORMAL);
  UpdateWindow(frame);
  if (g_scene.cx != 800 || g_scene.cy != 600) {
    DestroyWindow(frame);
    return 1;
  }
  for (int i = 0; i < 20; ++i) SendMessageW(g_view, WM_PAINT, 0, 0);  // warms Mesa's code paths
  const bool steps = args[1] == L"--steps";
  if (steps && !bench::steps::WrapImports(frame, g_view)) return 1;
  std::vector<std::vector<double>> rows;
  std::vector<std::string> traces;
  if (steps) traces.push_back(bench::steps::NoteCostField());
  const auto paint = [] { SendMessageW(g_view, WM_PAINT, 0, 0); };
  int turn = 0;
  const bool ok = bench::TakeTurns(args[2], args[3], args[4] == L"1", _wtoi(args[5].c_str()), frame, [&] {
    const bool minus15 = turn / 2 % 2 == 1;
    const bool command = turn++ % 2 == 1;
    if (!command) g_scene.rotation = minus15 ? -15.0f : 45.0f;
    const auto first = [&] {
      if (command) {
        SendMessageW(frame, WM_COMMAND, MAKEWPARAM(minus15 ? kRotationMinus15 : kRotation45, 0), 0);
      } else {
        paint();
      }
    };
    if (steps) {
      traces.push_back((command ? "kind=command " : "kind=paint ") + bench::steps::Trace(first));
      g_scene.empty = true;
      traces.push_back("kind=empty " + bench::steps::Trace(paint));
    } else {
      const double timed = bench::TimeOnce(first);
      g_scene.empty = true;
      rows.push_back({timed, bench::TimeOnce(paint)});
    }
    g_scene.empty = false;
  });
  DestroyWindow(frame);
  return ok && (steps ? bench::WriteLines(args[6], traces) : bench::WriteRows(args[6], rows)) ? 0 : 1;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  const std::vector<std::wstring> args(argv, argv + argc);
  LocalFree(argv);
  const bool timing = args.size() == 7 && (args[1] == L"--turns" || args[1] == L"--steps");
  const HWND frame = CreateFrame(instance, CW_USEDEFAULT, CW_USEDEFAULT);
  if (!frame) return 1;
  if (timing) return TimePaintsInTurns(frame, args);
  ShowWindow(frame, show);
  UpdateWindow(frame);
  return RunMessageLoop();
}
