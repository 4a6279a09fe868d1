// OpenGL and WGL are declared dllimport, so their callers jump through the pointers named __imp__NAME@BYTES
// (on x64 __imp_NAME) that the import library would supply. This file supplies those pointers instead,
// aimed at recording functions that forward to the real DLL. GLU is declared without dllimport: its
// functions are defined here under their own names.
#include "gl_recorder.h"

#include <windows.h>
#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdint>
#include <initializer_list>

namespace gl_recorder {
namespace {

// A function-local static is built on its first use, so a call recorded while other files' globals
// are still being initialised finds a constructed log. Nothing locks it, so recording relies on
// the wrapped calls coming from one thread at a time.
std::vector<Call>& Log() {
  static std::vector<Call> calls;
  return calls;
}

void Record(const char* name, std::initializer_list<double> args) { Log().push_back({name, args}); }

// For calls that pass an array: the scalar arguments come first, then `count` floats read from
// `values`, which must hold at least that many. They are copied at the time of the call because
// callers reuse or drop their arrays; DrawTube's edge points live for one ring only.
void Record(const char* name, std::initializer_list<double> args, const GLfloat* values, int count) {
  Call call{name, args};
  for (int i = 0; i < count; ++i) call.args.push_back(values[i]);
  Log().push_back(std::move(call));
}

// The one pending failure; empty means none.
std::string& FailingCall() {
  static std::string name;
  return name;
}

// True once for the call named in FailNext.
bool Fails(const char* name) {
  // A call under another name leaves the failure armed, so it waits for its own function however
  // many calls come between.
  if (FailingCall() != name) return false;
  FailingCall().clear();
  return true;
}

// Kept as a number so that handles fit among the other arguments; a null handle is recorded as 0.
double Handle(const void* handle) { return static_cast<double>(reinterpret_cast<std::uintptr_t>(handle)); }

template <typename Function>
Function Real(const char* name) {
  // The third letter decides: "gluLookAt" has 'u' there, while "glBegin" has 'B' and
  // "wglMakeCurrent" has 'l'.
  const char* module = name[2] == 'u' ? "glu32.dll" : "opengl32.dll";  // gluXxx, else glXxx and wglXxx
  // GetProcAddress asks the DLL itself and so passes by the import pointers defined below; calling
  // through those would lead back into the recorder. The library is never freed, which keeps the
  // returned address valid for the rest of the run.
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(LoadLibraryA(module), name)));
}

// How many floats the caller's array holds for `pname`. Too high a count would read past its end:
// the view's GL_SHININESS array has a single element, whereas its colours and light position have
// four and take the default.
int MaterialOrLightCount(GLenum pname) {
  switch (pname) {
    case GL_SHININESS:
    case GL_SPOT_EXPONENT:
    case GL_SPOT_CUTOFF:
    case GL_CONSTANT_ATTENUATION:
    case GL_LINEAR_ATTENUATION:
    case GL_QUADRATIC_ATTENUATION:
      return 1;
    case GL_SPOT_DIRECTION:
    case GL_COLOR_INDEXES:
      return 3;
    default:
      return 4;
  }
}

}  // namespace

// This is the live log, not a snapshot: later calls, glGetError and other queries among them, are
// appended to it, and Clear empties it.
const std::vector<Call>& Calls() { return Log(); }
void Clear() { Log().clear(); }
// There is one slot, so a second name replaces the first and an empty one disarms it. Only
// wglCreateContext and wglMakeCurrent consult it; any other name stays pending without effect.
void FailNext(const std::string& name) { FailingCall() = name; }

}  // namespace gl_recorder

using gl_recorder::Fails;
using gl_recorder::Handle;
using gl_recorder::Record;

// The import pointer's symbol: a 32-bit stdcall name carries the size of the arguments; on x64 there is
// one calling convention and no decoration.
#ifdef _WIN64
#define IMPORT_SYMBOL(name, bytes) "__imp_" #name
#else
// For glBegin with 4 bytes this gives "__imp__glBegin@4". The count must equal the stack size of
// the arguments, as with glFrustum's six doubles of 8 bytes, 48 in all; otherwise the symbol is
// not the one callers refer to.
#define IMPORT_SYMBOL(name, bytes) "__imp__" #name "@" #bytes
#endif

// Declares the recording function and aims the import pointer at it; the body follows the macro.
#define RECORDED(result, name, bytes, params)                                                  \
  static result APIENTRY Recorded_##name params;                                               \
  extern "C" {                                                                                 \
  result(APIENTRY* import_##name) params asm(IMPORT_SYMBOL(name, bytes)) = Recorded_##name;    \
  }                                                                                            \
  static result APIENTRY Recorded_##name params

// Expands to two statements ending in a return, so it has to come last in a body and cannot hang
// on an unbraced `if`. The static belongs to the enclosing function, so each address is looked up
// once, on the first forwarded call.
#define FORWARD(name, ...)                                                                      \
  static const auto real = gl_recorder::Real<decltype(&Recorded_##name)>(#name); \
  return real(__VA_ARGS__)

RECORDED(void, glBegin, 4, (GLenum mode)) {
  // Integer arguments need the explicit double(), since a braced list rejects the narrowing
  // conversion; floats widen without it.
  Record("glBegin", {double(mode)});
  FORWARD(glBegin, mode);
}
RECORDED(void, glEnd, 0, ()) {
  Record("glEnd", {});
  FORWARD(glEnd);
}
RECORDED(void, glClear, 4, (GLbitfield mask)) {
  Record("glClear", {double(mask)});
  FORWARD(glClear, mask);
}
RECORDED(void, glClearColor, 16, (GLclampf r, GLclampf g, GLclampf b, GLclampf a)) {
  Record("glClearColor", {r, g, b, a});
  FORWARD(glClearColor, r, g, b, a);
}
RECORDED(void, glColor3f, 12, (GLfloat r, GLfloat g, GLfloat b)) {
  Record("glColor3f", {r, g, b});
  FORWARD(glColor3f, r, g, b);
}
RECORDED(void, glDepthFunc, 4, (GLenum func)) {
  Record("glDepthFunc", {double(func)});
  FORWARD(glDepthFunc, func);
}
RECORDED(void, glDisable, 4, (GLenum cap)) {
  Record("glDisable", {double(cap)});
  FORWARD(glDisable, cap);
}
RECORDED(void, glEnable, 4, (GLenum cap)) {
  Record("glEnable", {double(cap)});
  FORWARD(glEnable, cap);
}
RECORDED(void, glFlush, 0, ()) {
  Record("glFlush", {});
  FORWARD(glFlush);
}
RECORDED(void, glFinish, 0, ()) {
  Record("glFinish", {});
  FORWARD(glFinish);
}
RECORDED(void, glFrustum, 48, (GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f)) {
  Record("glFrustum", {l, r, b, t, n, f});
  FORWARD(glFrustum, l, r, b, t, n, f);
}
RECORDED(void, glLightfv, 12, (GLenum light, GLenum pname, const GLfloat* params)) {
  // The number of values logged after the two enums depends on `pname`: one for GL_SHININESS, four
  // for GL_DIFFUSE.
  Record("glLightfv", {double(light), double(pname)}, params, gl_recorder::MaterialOrLightCount(pname));
  FORWARD(glLightfv, light, pname, params);
}
RECORDED(void, glMaterialfv, 12, (GLenum face, GLenum pname, const GLfloat* params)) {
  Record("glMaterialfv", {double(face), double(pname)}, params, gl_recorder::MaterialOrLightCount(pname));
  FORWARD(glMaterialfv, face, pname, params);
}
RECORDED(void, glLoadIdentity, 0, ()) {
  Record("glLoadIdentity", {});
  FORWARD(glLoadIdentity);
}
RECORDED(void, glMatrixMode, 4, (GLenum mode)) {
  Record("glMatrixMode", {double(mode)});
  FORWARD(glMatrixMode, mode);
}
RECORDED(void, glNormal3fv, 4, (const GLfloat* v)) {
  Record("glNormal3fv", {}, v, 3);
  FORWARD(glNormal3fv, v);
}
RECORDED(void, glPointSize, 4, (GLfloat size)) {
  Record("glPointSize", {size});
  FORWARD(glPointSize, size);
}
RECORDED(void, glPolygonMode, 8, (GLenum face, GLenum mode)) {
  Record("glPolygonMode", {double(face), double(mode)});
  FORWARD(glPolygonMode, face, mode);
}
RECORDED(void, glPopMatrix, 0, ()) {
  Record("glPopMatrix", {});
  FORWARD(glPopMatrix);
}
RECORDED(void, glPushMatrix, 0, ()) {
  Record("glPushMatrix", {});
  FORWARD(glPushMatrix);
}
RECORDED(void, glShadeModel, 4, (GLenum mode)) {
  Record("glShadeModel", {double(mode)});
  FORWARD(glShadeModel, mode);
}
RECORDED(void, glVertex3f, 12, (GLfloat x, GLfloat y, GLfloat z)) {
  Record("glVertex3f", {x, y, z});
  FORWARD(glVertex3f, x, y, z);
}
RECORDED(void, glVertex3fv, 4, (const GLfloat* v)) {
  Record("glVertex3fv", {}, v, 3);
  FORWARD(glVertex3fv, v);
}
RECORDED(void, glViewport, 16, (GLint x, GLint y, GLsizei width, GLsizei height)) {
  Record("glViewport", {double(x), double(y), double(width), double(height)});
  FORWARD(glViewport, x, y, width, height);
}
RECORDED(void, glGetDoublev, 8, (GLenum pname, GLdouble* params)) {
  // Only the query is logged; the real call fills `params` afterwards.
  Record("glGetDoublev", {double(pname)});
  FORWARD(glGetDoublev, pname, params);
}
RECORDED(void, glGetIntegerv, 8, (GLenum pname, GLint* params)) {
  Record("glGetIntegerv", {double(pname)});
  FORWARD(glGetIntegerv, pname, params);
}
RECORDED(GLboolean, glIsEnabled, 4, (GLenum cap)) {
  Record("glIsEnabled", {double(cap)});
  FORWARD(glIsEnabled, cap);
}
RECORDED(GLenum, glGetError, 0, ()) {
  Record("glGetError", {});
  FORWARD(glGetError);
}
RECORDED(void, glReadBuffer, 4, (GLenum mode)) {
  Record("glReadBuffer", {double(mode)});
  FORWARD(glReadBuffer, mode);
}
RECORDED(void, glPixelStorei, 8, (GLenum pname, GLint param)) {
  Record("glPixelStorei", {double(pname), double(param)});
  FORWARD(glPixelStorei, pname, param);
}
RECORDED(void, glReadPixels, 28,
         (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, GLvoid* pixels)) {
  Record("glReadPixels", {double(x), double(y), double(width), double(height), double(format), double(type)});
  FORWARD(glReadPixels, x, y, width, height, format, type, pixels);
}
RECORDED(void, glFeedbackBuffer, 12, (GLsizei size, GLenum type, GLfloat* buffer)) {
  Record("glFeedbackBuffer", {double(size), double(type)});
  FORWARD(glFeedbackBuffer, size, type, buffer);
}
RECORDED(GLint, glRenderMode, 4, (GLenum mode)) {
  Record("glRenderMode", {double(mode)});
  FORWARD(glRenderMode, mode);
}

RECORDED(HGLRC, wglCreateContext, 4, (HDC dc)) {
  Record("wglCreateContext", {Handle(dc)});
  // The attempt is already in the log, but the driver is not reached and no context exists.
  if (Fails("wglCreateContext")) return nullptr;
  FORWARD(wglCreateContext, dc);
}
RECORDED(BOOL, wglMakeCurrent, 8, (HDC dc, HGLRC context)) {
  Record("wglMakeCurrent", {Handle(dc), Handle(context)});
  // The current context stays as it was. Releasing with two nulls passes here too and would use up
  // a pending failure.
  if (Fails("wglMakeCurrent")) return FALSE;
  FORWARD(wglMakeCurrent, dc, context);
}
RECORDED(BOOL, wglDeleteContext, 4, (HGLRC context)) {
  Record("wglDeleteContext", {Handle(context)});
  FORWARD(wglDeleteContext, context);
}
RECORDED(HGLRC, wglGetCurrentContext, 0, ()) {
  Record("wglGetCurrentContext", {});
  FORWARD(wglGetCurrentContext);
}
RECORDED(HDC, wglGetCurrentDC, 0, ()) {
  Record("wglGetCurrentDC", {});
  FORWARD(wglGetCurrentDC);
}

// GLU's prototypes carry no dllimport, so this definition itself stands in front of glu32.
extern "C" void APIENTRY gluLookAt(GLdouble eye_x, GLdouble eye_y, GLdouble eye_z, GLdouble center_x,
                                   GLdouble center_y, GLdouble center_z, GLdouble up_x, GLdouble up_y,
                                   GLdouble up_z) {
  Record("gluLookAt", {eye_x, eye_y, eye_z, center_x, center_y, center_z, up_x, up_y, up_z});
  static const auto real = gl_recorder::Real<decltype(&gluLookAt)>("gluLookAt");
  // The matrix calls glu32 makes inside go through that DLL's own imports, so the log shows a
  // single gluLookAt entry.
  real(eye_x, eye_y, eye_z, center_x, center_y, center_z, up_x, up_y, up_z);
}
