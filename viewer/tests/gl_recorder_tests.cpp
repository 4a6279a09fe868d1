// The recording layer really stands in front of opengl32 (calls arrive in the record) and really forwards
// (the real renderer acts on them), and feedback mode returns what the renderer clipped.
#include <gtest/gtest.h>
#include <windows.h>
#include <GL/gl.h>

#include "gl_capture.h"
#include "gl_recorder.h"
#include "unique_window.h"
#include "window_dc.h"

namespace {

// Without PFD_DOUBLEBUFFER the format is single-buffered: drawing goes straight to the front
// buffer, which the picture test reads without swapping.
const PIXELFORMATDESCRIPTOR kPixelFormat = {
    sizeof(PIXELFORMATDESCRIPTOR), 1, PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL, PFD_TYPE_RGBA, 24,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 32, 0, 0, PFD_MAIN_PLANE, 0, 0, 0, 0};

// A visible 100 x 100 window with a current rendering context, gone at the end of the test.
class GlWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(window_);
    ASSERT_TRUE(dc_);
    // The pixel format must be set before wglCreateContext, and a window accepts one only once, so
    // each test needs a new window.
    ASSERT_TRUE(SetPixelFormat(dc_.get(), ChoosePixelFormat(dc_.get(), &kPixelFormat), &kPixelFormat));
    context_ = wglCreateContext(dc_.get());
    ASSERT_NE(context_, nullptr);
    ASSERT_TRUE(wglMakeCurrent(dc_.get(), context_));
    glViewport(0, 0, 100, 100);
    // Drops the calls made during set-up, so a test's own first call is at index 0.
    gl_recorder::Clear();
  }
  void TearDown() override {
    // The context is released before it is deleted. This also runs when an assertion in SetUp
    // failed, so context_ may still be null.
    wglMakeCurrent(nullptr, nullptr);
    if (context_) wglDeleteContext(context_);
  }

  const UniqueWindow window_{CreateWindowExW(0, L"STATIC", L"recorder", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                                             nullptr, nullptr, nullptr)};
  // Declared after window_ because it is built from it; destruction in reverse order ends the DC
  // before its window.
  const WindowDc dc_{window_.get()};
  HGLRC context_ = nullptr;
};

TEST_F(GlWindow, RecordsEachCallWithItsArgumentsAndForwardsItToTheRenderer) {
  glClearColor(0.0f, 0.5f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  // Pushes the clear out to the window before its pixels are read below.
  glFlush();
  const GLfloat position[] = {3.0f, 3.0f, 4.0f, 0.0f};
  glLightfv(GL_LIGHT0, GL_POSITION, position);
  const HGLRC current = wglGetCurrentContext();

  const auto& calls = gl_recorder::Calls();
  // Fatal on a mismatch, since the checks below index up to calls[4].
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].name, "glClearColor");
  EXPECT_EQ(calls[0].args, (std::vector<double>{0.0, 0.5, 1.0, 1.0}));
  EXPECT_EQ(calls[1].name, "glClear");
  EXPECT_EQ(calls[1].args, (std::vector<double>{GL_COLOR_BUFFER_BIT}));
  EXPECT_EQ(calls[2].name, "glFlush");
  EXPECT_EQ(calls[3].args, (std::vector<double>{GL_LIGHT0, GL_POSITION, 3.0, 3.0, 4.0, 0.0}));
  EXPECT_EQ(calls[4].name, "wglGetCurrentContext");
  EXPECT_EQ(current, context_);

  const auto picture = gl_capture::ReadFrontBuffer(100, 100);
  const std::uint8_t* centre = picture.At(50, 50);
  EXPECT_EQ(centre[0], 0);
  // 0.5 * 255 = 127.5, which a renderer may round either way, hence the tolerance.
  EXPECT_NEAR(centre[1], 128, 1);
  EXPECT_EQ(centre[2], 255);
}

TEST_F(GlWindow, FeedbackGivesClippedPrimitivesInWindowCoordinatesWithTheirColours) {
  // The matrices are still the identity, so coordinates from -1 to 1 span the 100 x 100 viewport.
  const auto primitives = gl_capture::CaptureFeedback([] {
    glBegin(GL_LINES);
    glColor3f(1.0f, 0.0f, 0.0f);
    glVertex3f(-2.0f, 0.0f, 0.0f);  // outside on the left: clipped to x = -1
    glVertex3f(0.5f, 0.0f, 0.0f);
    glEnd();
    glBegin(GL_POINTS);
    glVertex3f(3.0f, 0.0f, 0.0f);  // outside: gone
    glColor3f(0.0f, 1.0f, 0.0f);
    glVertex3f(0.0f, 0.5f, 0.0f);
    glEnd();
  });
  ASSERT_TRUE(primitives.has_value());
  ASSERT_EQ(primitives->size(), 2u);
  const auto& line = (*primitives)[0];
  EXPECT_EQ(line.kind, gl_capture::Primitive::Kind::kLine);
  ASSERT_EQ(line.vertices.size(), 2u);
  EXPECT_FLOAT_EQ(line.vertices[0].x, 0.0f);
  // (0.5 + 1) * 50 = 75; the clipped end gives (-1 + 1) * 50 = 0.
  EXPECT_FLOAT_EQ(line.vertices[1].x, 75.0f);
  EXPECT_FLOAT_EQ(line.vertices[0].y, 50.0f);
  EXPECT_FLOAT_EQ(line.vertices[0].r, 1.0f);
  EXPECT_FLOAT_EQ(line.vertices[0].g, 0.0f);
  const auto& point = (*primitives)[1];
  EXPECT_EQ(point.kind, gl_capture::Primitive::Kind::kPoint);
  EXPECT_FLOAT_EQ(point.vertices[0].y, 75.0f);
  // Green also shows that the surviving point is the second one: the first was issued while red
  // was current.
  EXPECT_FLOAT_EQ(point.vertices[0].g, 1.0f);
}

}  // namespace
