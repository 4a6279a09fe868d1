// What OpenGL makes of the view's calls: the clipped primitives of feedback mode, the projection and
// viewport it holds, the pixels of the front buffer right after a command returns, the context's end,
// and a view whose OpenGL set-up failed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>

#include "case_name.h"
#include "child_process.h"
#include "scope_guard.h"
#include "view_under_test.h"

namespace {

using test_support::PrintTo;

using gl_capture::Picture;
using gl_capture::Primitive;
using view_test::SizeView;

// ---- An independent model of the camera, the frustum and clipping, in double precision ----

using Vec4 = std::array<double, 4>;
using Matrix = std::array<double, 16>;  // column-major, as OpenGL keeps it

// The sum relies on the zeroed start value. With column vectors the product applies b first and
// then a, so Multiply(Frustum, Camera) takes a world point through the camera before the
// projection; swapping the arguments gives a different matrix.
Matrix Multiply(const Matrix& a, const Matrix& b) {
  Matrix r{};
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 4; ++row)
      for (int k = 0; k < 4; ++k) r[column * 4 + row] += a[k * 4 + row] * b[column * 4 + k];
  return r;
}

// Treats v as a column vector and does not divide by w, so a point passed with w = 1 comes out in
// clip coordinates, which is where Clip needs it.
Vec4 Transform(const Matrix& m, const Vec4& v) {
  Vec4 r{};
  for (int row = 0; row < 4; ++row)
    for (int k = 0; k < 4; ++k) r[row] += m[k * 4 + row] * v[k];
  return r;
}

// Builds the matrix that gluLookAt gives for this eye, centre and up vector: f is the unit
// direction of sight, s points to the right and u upwards. The rows of the rotation are s, u and
// -f, so the camera looks along its negative z axis. The eye is sqrt(36.25), about 6.02 units,
// from the centre.
Matrix Camera() {
  const double eye[3] = {6.0, 2.0, -0.5}, centre[3] = {0.0, 2.0, 0.0}, up[3] = {0.0, 1.0, 0.0};
  double f[3] = {centre[0] - eye[0], centre[1] - eye[1], centre[2] - eye[2]};
  const double fl = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
  for (double& c : f) c /= fl;
  double s[3] = {f[1] * up[2] - f[2] * up[1], f[2] * up[0] - f[0] * up[2], f[0] * up[1] - f[1] * up[0]};
  const double sl = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
  for (double& c : s) c /= sl;
  const double u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2], s[0] * f[1] - s[1] * f[0]};
  Matrix m = {s[0], u[0], -f[0], 0, s[1], u[1], -f[1], 0, s[2], u[2], -f[2], 0, 0, 0, 0, 1};
  // The translation is the rotated eye position, negated, which moves the eye to the origin. The
  // third element has a plus sign because its row is already -f.
  m[12] = -(s[0] * eye[0] + s[1] * eye[1] + s[2] * eye[2]);
  m[13] = -(u[0] * eye[0] + u[1] * eye[1] + u[2] * eye[2]);
  m[14] = f[0] * eye[0] + f[1] * eye[1] + f[2] * eye[2];
  return m;
}

struct Bounds {
  double left, right, bottom, top;
};

// The frustum the view must load for a client area: the shorter side spans +-2.5 at the near plane.
Bounds FrustumFor(int width, int height) {
  // The factor -2.5 comes first, so the whole expression is computed in floating point and no
  // ratio is cut to an integer. 800x400 gives 5 to each side and 2.5 up and down; a square window
  // takes the second return and gets 2.5 everywhere.
  if (width > height) return {-2.5 * width / height, 2.5 * width / height, -2.5, 2.5};
  return {-2.5, 2.5, -2.5 * height / width, 2.5 * height / width};
}

// The matrix of glFrustum, with n and f as positive distances from the eye. The -1 in m[11] makes
// the clip w equal to the distance in front of the camera, and dividing by it later gives the
// perspective. With n = 4 and f = 25, m[10] is -29/21.
Matrix Frustum(const Bounds& b, double n, double f) {
  Matrix m{};
  m[0] = 2 * n / (b.right - b.left);
  m[5] = 2 * n / (b.top - b.bottom);
  m[8] = (b.right + b.left) / (b.right - b.left);
  m[9] = (b.top + b.bottom) / (b.top - b.bottom);
  m[10] = -(f + n) / (f - n);
  m[11] = -1;
  m[14] = -2 * f * n / (f - n);
  return m;
}

// x and y are pixels counted from the lower left corner of the viewport; z is the depth, from 0 at
// the near plane to 1 at the far plane.
struct WindowPoint {
  double x, y, z;
};

struct ExpectedLine {
  int axis;   // 0 x, 1 y, 2 z
  int index;  // 0 the red half, 1 the green half, 2 + k tick k
  bool green;
  WindowPoint a, b;
  double t0, t1;  // the part of the segment that is left, as parameters from its start to its end
};

// Clips a segment against the view volume in clip coordinates; nothing when all of it lies outside.
std::optional<ExpectedLine> Clip(const Matrix& mvp, const double from[3], const double to[3], int width, int height) {
  // Both ends stay undivided here: behind the eye w is negative, and a division before clipping
  // would mirror such points into the picture.
  const Vec4 p = Transform(mvp, {from[0], from[1], from[2], 1});
  const Vec4 q = Transform(mvp, {to[0], to[1], to[2], 1});
  double t0 = 0, t1 = 1;
  for (int plane = 0; plane < 6; ++plane) {
    const int c = plane / 2;
    const double sign = plane % 2 ? -1 : 1;
    // A point is inside when -w <= x, y, z <= w. Planes 0 and 1 bound x, 2 and 3 bound y, 4 is the
    // near plane and 5 the far plane; dp and dq are negative for an end that lies outside the
    // current plane.
    const double dp = p[3] + sign * p[c], dq = q[3] + sign * q[c];
    if (dp < 0 && dq < 0) return std::nullopt;
    // The crossing lies where the distance, linear along the segment, reaches zero. With dp = -1
    // and dq = 3 it is at -1 / -4 = 0.25, so the first quarter goes. The divisor cannot be zero,
    // since here just one of the two is negative.
    if (dp < 0) t0 = std::max(t0, dp / (dp - dq));
    if (dq < 0) t1 = std::min(t1, dp / (dp - dq));
  }
  // A segment can pass each single plane test and still miss the volume, for instance by cutting
  // past a corner: it then leaves through one plane before it enters through another.
  if (t0 > t1) return std::nullopt;
  auto at = [&](double t) {
    Vec4 v;
    // Interpolates in clip coordinates, where the segment is still linear, and divides by w
    // afterwards. Doing it the other way round would put the cut ends at the wrong place, because
    // perspective does not keep proportions along a line.
    for (int i = 0; i < 4; ++i) v[i] = p[i] + t * (q[i] - p[i]);
    return WindowPoint{(v[0] / v[3] + 1) * width / 2, (v[1] / v[3] + 1) * height / 2, (v[2] / v[3] + 1) / 2};
  };
  // Axis, index and colour are placeholders that the caller fills in; Clip knows nothing but the
  // geometry.
  return ExpectedLine{0, 0, false, at(t0), at(t1), t0, t1};
}

// The rulers' segments that should survive clipping at this window size, in drawing order.
std::vector<ExpectedLine> ExpectedRulerLines(int width, int height) {
  // Near plane 4 and far plane 25 must match what the view passes to glFrustum, which the
  // projection tests below check separately.
  const Matrix mvp = Multiply(Frustum(FrustumFor(width, height), 4.0, 25.0), Camera());
  std::vector<ExpectedLine> lines;
  for (int axis = 0; axis < 3; ++axis) {
    // The ticks of the y ruler run along x, and those of the x and z rulers along y.
    const int across = axis == 1 ? 0 : 1;
    auto add = [&](int index, bool green, double from[3], double to[3]) {
      if (auto line = Clip(mvp, from, to, width, height)) {
        line->axis = axis, line->index = index, line->green = green;
        lines.push_back(*line);
      }
    };
    double start[3] = {0, 0, 0}, origin[3] = {0, 0, 0}, end[3] = {0, 0, 0};
    start[axis] = -5, end[axis] = 5;
    add(0, false, start, origin);
    add(1, true, origin, end);
    for (int k = 0; k < 20; ++k) {
      double low[3] = {0, 0, 0}, high[3] = {0, 0, 0};
      // Twenty ticks run from -5 to 4.5 in steps of 0.5, so there is none at the end at 5. Tick 10
      // sits at 0 and is the first green one.
      low[axis] = high[axis] = -5 + 0.5 * k;
      low[across] = -0.05, high[across] = 0.05;
      add(2 + k, k >= 10, low, high);
    }
  }
  return lines;
}

bool HasLine(const std::vector<ExpectedLine>& lines, int axis, int index) {
  return std::any_of(lines.begin(), lines.end(), [&](const ExpectedLine& l) { return l.axis == axis && l.index == index; });
}

// The unlit lines of one paint: the rulers (lit tube colours are never pure red or green).
std::vector<Primitive> RulerLines(const std::vector<Primitive>& primitives) {
  // The order of drawing is kept, because the comparison with ExpectedRulerLines goes index by
  // index.
  std::vector<Primitive> lines;
  for (const Primitive& p : primitives) {
    if (p.kind != Primitive::Kind::kLine) continue;
    const auto& v = p.vertices[0];
    const bool red = v.r == 1 && v.g == 0 && v.b == 0, green = v.r == 0 && v.g == 1 && v.b == 0;
    if (red || green) lines.push_back(p);
  }
  return lines;
}

struct ShapeCase {
  const char* label;
  int width, height;
  bool low_y_ticks_inside;    // the y ruler's ticks below about -2
  bool outer_z_ticks_inside;  // the z ruler's outer ticks and ends
};

class HelixFeedback : public testing::TestWithParam<ShapeCase> {};

TEST_P(HelixFeedback, ClipsTheRulersAtTheNearPlaneAndTheWindowsEdges) {
  const ShapeCase shape = GetParam();
  HelixFrame helix;
  ASSERT_NE(helix.m_pView, nullptr);
  ASSERT_TRUE(SizeView(helix, shape.width, shape.height));
  // The paint runs in feedback mode, so OpenGL returns the primitives after its own transformation
  // and clipping instead of pixels. An empty result stands for a full buffer.
  const auto primitives = gl_capture::CaptureFeedback([&] { view_test::Paint(helix); });
  ASSERT_TRUE(primitives.has_value()) << "feedback buffer overflowed";

  const auto expected = ExpectedRulerLines(shape.width, shape.height);
  const auto actual = RulerLines(*primitives);
  // Stops the test on a difference in number, since the loop below reads both lists with the same
  // index.
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("axis " + std::to_string(expected[i].axis) + " segment " + std::to_string(expected[i].index));
    const auto& v = actual[i].vertices;
    EXPECT_EQ(v[0].g == 1, expected[i].green);
    EXPECT_EQ(v[1].g == 1, expected[i].green);
    EXPECT_NEAR(v[0].x, expected[i].a.x, 0.05);
    EXPECT_NEAR(v[0].y, expected[i].a.y, 0.05);
    EXPECT_NEAR(v[1].x, expected[i].b.x, 0.05);
    EXPECT_NEAR(v[1].y, expected[i].b.y, 0.05);
    EXPECT_NEAR(v[0].z, expected[i].a.z, 1e-4);
    EXPECT_NEAR(v[1].z, expected[i].b.z, 1e-4);
  }

  // The x ruler points at the camera: beyond x = 2.03 it lies in front of the near plane.
  const auto x_green = std::find_if(expected.begin(), expected.end(),
                                    [](const ExpectedLine& l) { return l.axis == 0 && l.index == 1; });
  ASSERT_NE(x_green, expected.end());
  // The green half starts at 0 and is 5 long, so 5 * t1 is the x where it is cut. The distance
  // from the eye along the line of sight is (36.25 - 6x) / 6.02, which equals 4 at x = 2.03.
  EXPECT_NEAR(5 * x_green->t1, 2.03, 0.01);
  const auto x_green_drawn = std::find_if(actual.begin(), actual.end(), [](const Primitive& p) {
    return p.vertices[0].g == 1 && p.vertices[1].z < 1e-4;  // ends on the near plane, depth 0
  });
  EXPECT_NE(x_green_drawn, actual.end());
  EXPECT_TRUE(HasLine(expected, 0, 2 + 14)) << "the tick at x = 2.0 stays";
  EXPECT_FALSE(HasLine(expected, 0, 2 + 15)) << "the tick at x = 2.5 is clipped";

  // Tick k lies at -5 + 0.5 * k and has index 2 + k, so 6 stands for -2.0 and 7 for -1.5.
  EXPECT_EQ(HasLine(expected, 1, 2 + 6), shape.low_y_ticks_inside) << "y tick at -2.0";
  EXPECT_TRUE(HasLine(expected, 1, 2 + 7)) << "y tick at -1.5";
  EXPECT_EQ(HasLine(expected, 2, 2 + 0), shape.outer_z_ticks_inside) << "z tick at -5.0";
  EXPECT_EQ(HasLine(expected, 2, 2 + 19), shape.outer_z_ticks_inside) << "z tick at 4.5";
  for (int half = 0; half < 2; ++half) {
    const auto z_half = std::find_if(expected.begin(), expected.end(),
                                     [&](const ExpectedLine& l) { return l.axis == 2 && l.index == half; });
    ASSERT_NE(z_half, expected.end());
    // The exact comparison works because Clip leaves t0 and t1 at 0 and 1 unless a plane really
    // cuts the segment.
    const bool whole = z_half->t0 == 0 && z_half->t1 == 1;
    EXPECT_EQ(whole, shape.outer_z_ticks_inside) << "z half " << half << " keeps its end";
  }
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, HelixFeedback,
                         testing::Values(ShapeCase{"800x400", 800, 400, false, true},
                                         ShapeCase{"400x800", 400, 800, true, false},
                                         ShapeCase{"600x600", 600, 600, false, false}),
                         test_support::CaseName<ShapeCase>);

// ---- The projection and the viewport OpenGL holds ----

Matrix ProjectionMatrix() {
  // Asks the context that is current, so the frame must exist before the call. OpenGL writes the
  // elements column by column, the layout of Matrix.
  Matrix m{};
  glGetDoublev(GL_PROJECTION_MATRIX, m.data());
  return m;
}

// The bounds are written out as numbers, so this check does not depend on FrustumFor.
struct ProjectionCase {
  const char* label;
  int width, height;
  Bounds bounds;
};

class HelixProjection : public testing::TestWithParam<ProjectionCase> {};

TEST_P(HelixProjection, LoadsTheFrustumForTheClientArea) {
  HelixFrame helix;
  ASSERT_NE(helix.m_pView, nullptr);
  ASSERT_TRUE(SizeView(helix, GetParam().width, GetParam().height));
  const Matrix expected = Frustum(GetParam().bounds, 4.0, 25.0);
  const Matrix actual = ProjectionMatrix();
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-6) << "element " << i;
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, HelixProjection,
                         testing::Values(ProjectionCase{"800x400", 800, 400, {-5.0, 5.0, -2.5, 2.5}},
                                         ProjectionCase{"400x800", 400, 800, {-2.5, 2.5, -5.0, 5.0}},
                                         ProjectionCase{"600x600", 600, 600, {-2.5, 2.5, -2.5, 2.5}}),
                         test_support::CaseName<ProjectionCase>);

TEST(HelixViewport, FollowsAShrinkingResizeWithAFullRepaint) {
  HelixFrame helix;
  ASSERT_NE(helix.m_pView, nullptr);
  ASSERT_TRUE(SizeView(helix, 700, 500));
  // Drops the calls of the first resize, so that the glViewport found below belongs to the second.
  gl_recorder::Clear();
  ASSERT_TRUE(SizeView(helix, 300, 200));
  const auto& calls = gl_recorder::Calls();
  // The framework repaints the whole view after the change, with the new viewport.
  const size_t viewport = view_test::Find(calls, "glViewport");
  ASSERT_LT(viewport, calls.size());
  EXPECT_EQ(calls[viewport].args, (std::vector<double>{0, 0, 300, 200}));
  // glClear is not limited by the viewport, so the whole client area is cleared although the new
  // viewport is set just after it.
  EXPECT_EQ(calls[viewport - 1].name, "glClear");
  GLint actual[4] = {};
  glGetIntegerv(GL_VIEWPORT, actual);
  EXPECT_EQ(std::vector<GLint>(actual, actual + 4), (std::vector<GLint>{0, 0, 300, 200}));
}

TEST(HelixProjectionMend, KeepsThePreviousProjectionWhileTheClientAreaIsEmpty) {
  HelixFrame helix;
  ASSERT_NE(helix.m_pView, nullptr);
  ASSERT_TRUE(SizeView(helix, 800, 400));
  int assertions = 0;
  {  // the assertion handler counts only while the client area is empty
    // The handler counts the report and returns true. It refers to a local variable, so the
    // previous handler has to be back before this test ends; the ScopeExit sees to that even when
    // an assertion leaves the block early.
    const auto previous = framework::SetAssertionHandler([&](const char*, int) { return ++assertions, true; });
    const test_support::ScopeExit put_back([&] { framework::SetAssertionHandler(previous); });
    const Matrix before = ProjectionMatrix();
    gl_recorder::Clear();
    // Covers width zero, height zero and both, as either one alone leaves no usable ratio of the
    // sides.
    for (const SIZE empty : {SIZE{0, 300}, SIZE{300, 0}, SIZE{0, 0}}) {
      // The size message is handled before SetWindowPos returns, so the members can be read at
      // once.
      SetWindowPos(view_test::View(helix), nullptr, 0, 0, empty.cx, empty.cy, SWP_NOZORDER | SWP_NOMOVE);
      EXPECT_EQ(helix.m_pView->m_cxClient, empty.cx);
      EXPECT_EQ(helix.m_pView->m_cyClient, empty.cy);
      view_test::Paint(helix);
      const Matrix now = ProjectionMatrix();
      // Compares exactly, without a tolerance: the matrix must be the one left from 800x400, not
      // one computed again.
      for (int i = 0; i < 16; ++i) EXPECT_EQ(now[i], before[i]) << "element " << i;
    }
    EXPECT_EQ(view_test::Count(gl_recorder::Calls(), "glFrustum"), 0u);
    EXPECT_EQ(assertions, 0);
  }
  // A usable size after the empty ones must load a new frustum again. 400x800 differs in shape
  // from 800x400, so a projection that merely stayed would fail here.
  SetWindowPos(view_test::View(helix), nullptr, 0, 0, 400, 800, SWP_NOZORDER | SWP_NOMOVE);
  const Matrix expected = Frustum({-2.5, 2.5, -5.0, 5.0}, 4.0, 25.0);
  const Matrix after = ProjectionMatrix();
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(after[i], expected[i], 1e-6) << "element " << i;
}

// ---- Pixels of the front buffer ----

struct Colours {
  long red = 0, blue = 0, green = 0, lit = 0;
};

Colours CountColours(const Picture& picture) {
  Colours c;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const std::uint8_t* p = picture.At(x, y);
      const int r = p[0], g = p[1], b = p[2];
      // The bitwise or is nonzero as soon as one channel is.
      if (r | g | b) ++c.lit;
      // A colour counts when its channel is more than twice each of the others and above 40: (200,
      // 90, 90) is red, while (200, 110, 90) is merely lit. A pixel can thus fall under one of the
      // three colours at most.
      if (r > 2 * g && r > 2 * b && r > 40) ++c.red;
      if (b > 2 * r && b > 2 * g && b > 40) ++c.blue;
      if (g > 2 * r && g > 2 * b && g > 40) ++c.green;
    }
  }
  return c;
}

// The rectangle is half open: x1 and y1 are not looked at. Row 0 is the bottom row, which is why
// the callers pass 560 to 600 for the top of a picture 600 high.
bool AllBlack(const Picture& picture, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::uint8_t* p = picture.At(x, y);
      if (p[0] | p[1] | p[2]) return false;
    }
  return true;
}

// A picture after `command`, read from the front buffer the moment the command returns.
Picture AfterCommand(const HelixFrame& helix, UINT command) {
  helix.Command(command);
  return view_test::ReadView(helix);
}

// Each test gets its own frame of 800x600, so no model or rotation chosen in one test reaches the
// next. A failed assertion in SetUp keeps the test body from running.
class HelixPixels : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(helix_.m_pView, nullptr);
    ASSERT_TRUE(SizeView(helix_, 800, 600));
  }
  HelixFrame helix_;
};

TEST_F(HelixPixels, ShowTheWholeSceneOnBlackTheMomentTheCommandReturns) {
  const Picture picture = AfterCommand(helix_, ID_ROTATION_0);
  EXPECT_TRUE(AllBlack(picture, 0, 560, 40, 600)) << "top left corner";
  EXPECT_TRUE(AllBlack(picture, 760, 560, 800, 600)) << "top right corner";
  const Colours colours = CountColours(picture);
  EXPECT_GT(colours.red, 5000) << "the tube's red triangles";
  EXPECT_GT(colours.blue, 5000) << "the tube's blue triangles";
  EXPECT_GT(colours.green, 300) << "the rulers' green halves";
  // Nothing is left to be drawn later: painting the same settings again gives the same picture.
  view_test::Paint(helix_);
  // Waits until OpenGL has finished the repaint, so the comparison reads a complete picture.
  glFinish();
  EXPECT_EQ(view_test::ReadView(helix_), picture);
}

TEST_F(HelixPixels, ChangeOnlyTheTubeWhenTheTwistChanges) {
  const Picture straight = AfterCommand(helix_, ID_ROTATION_0);
  const Picture twisted = AfterCommand(helix_, ID_ROTATION_90);
  ASSERT_NE(straight, twisted);
  // The tube stays within its bounding box on screen, whatever the twist: the rings do not move.
  const Matrix mvp = Multiply(Frustum(FrustumFor(800, 600), 4.0, 25.0), Camera());
  double left = 1e9, right = -1e9, bottom = 1e9, top = -1e9;
  // Visits just the two end rings, of radius 1 at heights 0 and 3.5. Projected straight lines stay
  // straight, so whatever lies between the rings also falls within the box around them. The 64
  // points are 1/32 of pi apart.
  for (int j = 0; j <= 11; j += 11) {
    for (int side = 0; side < 64; ++side) {
      const double angle = side * 3.14159265358979323846 / 32;
      const Vec4 clip = Transform(mvp, {std::cos(angle), j * 3.5 / 11, std::sin(angle), 1});
      // 400 and 300 are half the width and height of the 800x600 window.
      const double x = (clip[0] / clip[3] + 1) * 400, y = (clip[1] / clip[3] + 1) * 300;
      left = std::min(left, x), right = std::max(right, x), bottom = std::min(bottom, y), top = std::max(top, y);
    }
  }
  long changed = 0, changed_outside = 0;
  for (int y = 0; y < 600; ++y) {
    for (int x = 0; x < 800; ++x) {
      if (std::equal(straight.At(x, y), straight.At(x, y) + 3, twisted.At(x, y))) continue;
      ++changed;
      // The margin of 3 pixels allows for rounding to whole pixels and for the gaps between the 64
      // sampled points.
      if (x < left - 3 || x > right + 3 || y < bottom - 3 || y > top + 3) ++changed_outside;
    }
  }
  EXPECT_GT(changed, 1000);
  EXPECT_EQ(changed_outside, 0);
  EXPECT_EQ(AfterCommand(helix_, ID_ROTATION_0), straight) << "the same setting gives the same picture";
}

TEST_F(HelixPixels, ShowFewerTubePixelsForLinesAndFewerStillForPoints) {
  const Colours strips = CountColours(AfterCommand(helix_, ID_MODEL_TRIANGLE_STRIP));
  const Colours lines = CountColours(AfterCommand(helix_, ID_MODEL_LINE_STRIP));
  const Colours points = CountColours(AfterCommand(helix_, ID_MODEL_POINTS));
  // These are comparisons between the models rather than fixed pixel counts, because exact
  // coverage depends on how the OpenGL in use draws lines and points.
  EXPECT_GT(strips.red + strips.blue, 3 * (lines.red + lines.blue));
  EXPECT_GT(lines.blue, 500);
  EXPECT_GT(points.red + points.blue, 500);
  EXPECT_LT(points.red + points.blue, strips.red + strips.blue);
  EXPECT_GT(points.green, strips.green) << "the filled tube hides part of the rulers";
}

// The tube's pixels: how many, and their centre.
struct TubeSpot {
  long count = 0;
  double x = 0, y = 0;
};

TubeSpot FindTube(const Picture& picture) {
  TubeSpot spot;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const std::uint8_t* p = picture.At(x, y);
      // The first part takes reddish pixels that also hold some blue, which leaves out the pure
      // red of the ruler; (120, 10, 60) counts and (255, 0, 0) does not. The second part takes
      // clear blue.
      const bool tube = (p[0] > 2 * p[1] && p[2] > 20) || (p[2] > 2 * p[0] && p[2] > 2 * p[1] && p[2] > 40);
      if (tube) ++spot.count, spot.x += x, spot.y += y;
    }
  // The sums become averages here; a picture without tube pixels keeps the centre at 0, 0 and
  // avoids dividing by zero.
  if (spot.count) spot.x /= spot.count, spot.y /= spot.count;
  return spot;
}

TEST_F(HelixPixels, FillTheNewSizeAfterAResizeWithTheSceneInTheMiddle) {
  const TubeSpot before = FindTube(AfterCommand(helix_, ID_ROTATION_45));
  // The shorter side goes from 600 to 400 pixels. Lengths on screen shrink by 400/600 and the area
  // by its square, so about 0.44 of the tube's pixels should remain.
  ASSERT_TRUE(SizeView(helix_, 400, 500));
  const Picture resized = AfterCommand(helix_, ID_ROTATION_45);
  ASSERT_EQ(resized.width, 400);
  const TubeSpot after = FindTube(resized);
  EXPECT_NEAR(before.x, 400, 20);
  EXPECT_NEAR(after.x, 200, 20) << "the viewport follows the new width";
  // The shorter side spans the same angle: the tube keeps its size on screen when that side is kept.
  EXPECT_NEAR(static_cast<double>(after.count) / before.count, 1.0 * (400.0 / 600.0) * (400.0 / 600.0), 0.15);
}

TEST_F(HelixPixels, SaveScreenshotsOfTheThreeModelsAndTwistedTubes) {
  const std::wstring folder = test_support::ExecutableFolder() + L"screenshots\\";
  // The result is not looked at, as the call also returns FALSE when the folder is already there
  // from an earlier run.
  CreateDirectoryW(folder.c_str(), nullptr);
  struct Shot {
    UINT model, rotation;
    const wchar_t* name;
  };
  for (const Shot& shot : {Shot{ID_MODEL_TRIANGLE_STRIP, ID_ROTATION_0, L"triangle_strip"},
                           Shot{ID_MODEL_LINE_STRIP, ID_ROTATION_0, L"line_strip"},
                           Shot{ID_MODEL_POINTS, ID_ROTATION_0, L"points"},
                           Shot{ID_MODEL_TRIANGLE_STRIP, ID_ROTATION_90, L"twisted_90"},
                           Shot{ID_MODEL_LINE_STRIP, ID_ROTATION_MINUS30, L"twisted_minus30_lines"}}) {
    // Each shot sets both the model and the rotation, so it does not depend on the one before; the
    // picture is read after the second command and shows both.
    helix_.Command(shot.model);
    const Picture picture = AfterCommand(helix_, shot.rotation);
    EXPECT_GT(CountColours(picture).lit, 1000) << shot.name;
    EXPECT_TRUE(gl_capture::SavePng(picture, folder + L"helix_" + shot.name + L".png")) << shot.name;
  }
}

// ---- The end of the context ----

TEST(HelixViewDestruction, LeavesNoContextCurrentAndDeletesItsOwn) {
  auto helix = std::make_unique<HelixFrame>();
  ASSERT_NE(helix->m_pView, nullptr);
  // The handle is kept in a local variable because the view is not to be used once its window is
  // destroyed.
  const HGLRC context = helix->m_pView->m_hRC;
  ASSERT_NE(context, nullptr);
  ASSERT_EQ(wglGetCurrentContext(), context);
  gl_recorder::Clear();
  DestroyWindow(helix->m_hFrame);
  // A copy, not a reference, so calls made later in this test cannot change the list being
  // examined.
  const auto calls = gl_recorder::Calls();
  EXPECT_EQ(wglGetCurrentContext(), nullptr);
  const size_t release = view_test::Find(calls, "wglMakeCurrent");
  ASSERT_LT(release + 1, calls.size());
  EXPECT_EQ(calls[release].args, (std::vector<double>{0, 0}));
  EXPECT_EQ(calls[release + 1].name, "wglDeleteContext");
  // The recorder keeps arguments as double, so the handle is converted the same way before the
  // comparison.
  EXPECT_EQ(calls[release + 1].args[0], static_cast<double>(reinterpret_cast<UINT_PTR>(context)));
  EXPECT_FALSE(wglDeleteContext(context)) << "the context no longer exists";
  helix.reset();
}

// ---- A view whose OpenGL set-up failed ----

class HelixFailedSetUp : public testing::TestWithParam<const char*> {};

TEST_P(HelixFailedSetUp, ReportsTheAssertionAndDrawsNothingAfterwards) {
  std::vector<std::string> reports;
  const auto previous = framework::SetAssertionHandler([&](const char* file, int) {
    reports.emplace_back(file);
    return true;
  });
  const test_support::ScopeExit put_back([&] { framework::SetAssertionHandler(previous); });
  gl_recorder::Clear();
  // Must come before the frame is created, since the named call is made while the view is being
  // set up.
  gl_recorder::FailNext(GetParam());
  {
    HelixFrame helix;
    ASSERT_NE(helix.m_pView, nullptr) << "creation goes on";
    ASSERT_FALSE(reports.empty());
    EXPECT_NE(reports.front().find("helixvw.cpp"), std::string::npos);
    EXPECT_EQ(helix.m_pView->m_hRC, nullptr);
    const auto& created = gl_recorder::Calls();
    // A failed wglCreateContext is recorded too but leaves nothing to delete: 1 = 0 + 1. When
    // wglMakeCurrent fails, the context already made has to be deleted: 1 = 1 + 0.
    EXPECT_EQ(view_test::Count(created, "wglCreateContext"), view_test::Count(created, "wglDeleteContext") +
                                                                 (std::string(GetParam()) == "wglCreateContext"))
        << "a context that could not be made current is not kept";
    EXPECT_EQ(view_test::Count(created, "glLightfv"), 0u);
    SizeView(helix, 500, 300);
    const auto painted = view_test::RecordCommand(helix, ID_ROTATION_90);
    // The message is evaluated only when the expectation fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(painted.empty()) << "no OpenGL call, found " << painted.front().name;
    // The command still changes the setting, although nothing can be drawn with it.
    EXPECT_EQ(helix.m_pView->m_fRotation, 90.0f);
  }
  EXPECT_EQ(wglGetCurrentContext(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(SetUpSteps, HelixFailedSetUp, testing::Values("wglCreateContext", "wglMakeCurrent"));

}  // namespace
