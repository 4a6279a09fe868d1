// A recording layer in front of the real OpenGL: code compiled against <GL/gl.h> and linked with this
// library instead of opengl32 and glu32 has every OpenGL, GLU and WGL call it makes recorded with its
// arguments and then forwarded to the real opengl32.dll or glu32.dll.
#pragma once

#include <string>
#include <vector>

namespace gl_recorder {

// One call: the entry point's name and its arguments as numbers. Pointers to vectors and matrices are
// recorded as the values they point to (glLightfv's GL_POSITION as four numbers after the two enums);
// handles as their numeric value; buffers that OpenGL fills (glReadPixels, glGetDoublev) are not recorded.
struct Call {
  std::string name;
  std::vector<double> args;
};

// Every call recorded since the last Clear, in order.
const std::vector<Call>& Calls();
void Clear();

// Makes the next call of `name` (wglCreateContext or wglMakeCurrent) fail as the platform's would, without
// reaching the real DLL; it is still recorded.
void FailNext(const std::string& name);

}  // namespace gl_recorder
