// What the view sends to OpenGL, as the recorder in front of the real opengl32 sees it: the set-up at
// creation, one paint's order, the rulers, the tube, and what the Model and Rotation commands change.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "case_name.h"
#include "tube_reference.h"
#include "view_under_test.h"

namespace {

using gl_recorder::Call;
using view_test::Count;
using view_test::Find;
using test_support::PrintTo;

constexpr double kPi = 3.14159265358979323846;

// Exact comparison of the name, the number of arguments and each value. A call made with floats
// therefore needs its expected values written as floats too: 0.1f widened to double is not equal
// to the double 0.1.
bool Is(const Call& call, const std::string& name, std::vector<double> args) {
  return call.name == name && call.args == args;
}

TEST(HelixViewCreation, MakesItsContextCurrentAndSetsTheFixedStateInOrder) {
  // Cleared before the fixture is built, because constructing the frame is what makes the calls
  // under test.
  gl_recorder::Clear();
  HelixFrame helix;
  ASSERT_NE(helix.m_pView, nullptr);
  const auto& calls = gl_recorder::Calls();
  const size_t created = Find(calls, "wglCreateContext");
  // The highest index read below is created + 12: two context calls, then eleven state calls. This
  // bound keeps each of those reads inside the list.
  ASSERT_LT(created + 14, calls.size());
  // Recorded arguments are doubles, so the two handles are turned into numbers before they can be
  // compared.
  const auto dc = static_cast<double>(reinterpret_cast<UINT_PTR>(helix.m_pView->m_hDC));
  const auto rc = static_cast<double>(reinterpret_cast<UINT_PTR>(helix.m_pView->m_hRC));
  EXPECT_TRUE(Is(calls[created], "wglCreateContext", {dc}));
  EXPECT_TRUE(Is(calls[created + 1], "wglMakeCurrent", {dc, rc}));
  const std::vector<Call> fixed_state = {
      {"glLightfv", {GL_LIGHT0, GL_SPECULAR, 1, 1, 1, 1}},
      {"glLightfv", {GL_LIGHT0, GL_POSITION, 3, 3, 4, 0}},
      {"glEnable", {GL_LIGHTING}},
      {"glEnable", {GL_LIGHT0}},
      {"glDepthFunc", {GL_LEQUAL}},
      {"glEnable", {GL_DEPTH_TEST}},
      {"glMaterialfv", {GL_FRONT, GL_SPECULAR, 1, 1, 1, 1}},
      {"glMaterialfv", {GL_FRONT, GL_SHININESS, 128}},
      {"glMaterialfv", {GL_FRONT, GL_DIFFUSE, 0.1f, 0.5f, 0.8f, 1}},
      {"glShadeModel", {GL_FLAT}},
      {"glClearColor", {0, 0, 0, 1}},
  };
  for (size_t i = 0; i < fixed_state.size(); ++i) {
    EXPECT_TRUE(Is(calls[created + 2 + i], fixed_state[i].name, fixed_state[i].args)) << "step " << i + 1;
  }
  // The light's direction is fixed in eye coordinates: nothing has touched the modelview matrix before.
  const size_t light_position = created + 3;
  // OpenGL transforms a light position by the modelview matrix in force at the moment of the call.
  // With a fourth component of 0 the position is a direction, so placing the camera first would
  // turn the light along with the scene.
  EXPECT_GT(Find(calls, "glMatrixMode"), light_position);
  EXPECT_GT(Find(calls, "gluLookAt"), light_position);

  PIXELFORMATDESCRIPTOR format{};
  const int index = GetPixelFormat(helix.m_pView->m_hDC);
  // GetPixelFormat returns 0 when the device context has no pixel format; valid indices start at
  // 1.
  ASSERT_GT(index, 0);
  DescribePixelFormat(helix.m_pView->m_hDC, index, sizeof format, &format);
  EXPECT_TRUE(format.dwFlags & PFD_DRAW_TO_WINDOW);
  EXPECT_TRUE(format.dwFlags & PFD_SUPPORT_OPENGL);
  EXPECT_FALSE(format.dwFlags & PFD_DOUBLEBUFFER) << "the view draws straight into the visible buffer";
  EXPECT_EQ(format.iPixelType, PFD_TYPE_RGBA);
  // Colour and depth are lower bounds, since the formats on offer differ between display drivers.
  EXPECT_GE(format.cColorBits, 24);
  EXPECT_GE(format.cDepthBits, 16);
}

TEST(HelixViewPaint, ClearsSetsTheViewportPlacesTheCameraDrawsAndFlushesOnce) {
  HelixFrame helix;
  ASSERT_NE(helix.m_pView, nullptr);
  // The size is set before recording so that the glViewport arguments can be checked exactly.
  ASSERT_TRUE(view_test::SizeView(helix, 640, 480));
  const auto calls = view_test::RecordPaint(helix);
  ASSERT_FALSE(calls.empty());
  EXPECT_TRUE(Is(calls.front(), "glClear", {GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT}));
  EXPECT_TRUE(Is(calls[1], "glViewport", {0, 0, 640, 480}));
  EXPECT_TRUE(Is(calls[2], "glMatrixMode", {GL_MODELVIEW}));
  EXPECT_EQ(calls[3].name, "glLoadIdentity");
  // Eye, target, up: the camera stands at x = 6 and height 2, half a unit towards negative z, and
  // looks level at the y axis.
  EXPECT_TRUE(Is(calls[4], "gluLookAt", {6.0, 2.0, -0.5, 0.0, 2.0, 0.0, 0.0, 1.0, 0.0}));
  EXPECT_EQ(calls.back().name, "glFlush");
  EXPECT_EQ(Count(calls, "glClear"), 1u);
  EXPECT_EQ(Count(calls, "glFlush"), 1u);
  // The context stays current: a paint neither looks it up nor makes it current again.
  for (const char* name : {"wglMakeCurrent", "wglGetCurrentContext", "wglCreateContext", "glFinish"}) {
    EXPECT_EQ(Count(calls, name), 0u) << name;
  }
  // Both searches give the first match, so this compares the end of the first ruler with the start
  // of the tube.
  EXPECT_LT(Find(calls, "glEnd"), Find(calls, "glPushMatrix")) << "the rulers come before the tube";
}

// One ruler as drawn: segments with the colour current at their vertices.
struct Segment {
  float from[3];
  float to[3];
  bool green;
};

// The rulers among calls[from, to).
std::vector<std::vector<Segment>> Rulers(const std::vector<Call>& calls, size_t from, size_t to) {
  // Replays the calls as OpenGL would take them: glBegin opens a ruler, glColor3f changes a
  // current colour that stays until the next change, and vertices collect in pending until two of
  // them make a segment.
  std::vector<std::vector<Segment>> rulers;
  bool green = false;
  std::vector<float> pending;
  for (size_t i = from; i < to; ++i) {
    const Call& call = calls[i];
    if (call.name == "glBegin") {
      EXPECT_EQ(call.args[0], GL_LINES);
      rulers.emplace_back();
    } else if (call.name == "glColor3f") {
      // Only pure red and pure green pass, so the second component alone tells the two apart on
      // the next line.
      EXPECT_TRUE(call.args == std::vector<double>({1, 0, 0}) || call.args == std::vector<double>({0, 1, 0}));
      green = call.args[1] == 1.0;
    } else if (call.name == "glVertex3fv" || call.name == "glVertex3f") {
      pending.insert(pending.end(), call.args.begin(), call.args.end());
      // Six numbers are two vertices of three coordinates. The segment takes the colour current at
      // its second vertex.
      if (pending.size() == 6) {
        Segment segment{{pending[0], pending[1], pending[2]}, {pending[3], pending[4], pending[5]}, green};
        rulers.back().push_back(segment);
        pending.clear();
      }
    }
  }
  return rulers;
}

TEST(HelixViewPaint, DrawsThreeRulersOfTwoHalvesAndTwentyTicksUnlit) {
  HelixFrame helix;
  ASSERT_NE(helix.m_pView, nullptr);
  const auto calls = view_test::RecordPaint(helix);
  // The range stops at glPushMatrix because the tube's own glBegin calls would otherwise be
  // counted as rulers.
  const auto rulers = Rulers(calls, Find(calls, "gluLookAt"), Find(calls, "glPushMatrix"));
  ASSERT_EQ(rulers.size(), 3u);
  for (int axis = 0; axis < 3; ++axis) {
    SCOPED_TRACE("axis " + std::to_string(axis));
    const auto& ruler = rulers[axis];
    // Segments 0 and 1 are the two halves of the axis; the ticks follow from index 2.
    ASSERT_EQ(ruler.size(), 22u);
    // Each ruler runs from -5 to 5 on its own axis and stays at 0 on the other two.
    const float start[3] = {axis == 0 ? -5.0f : 0.0f, axis == 1 ? -5.0f : 0.0f, axis == 2 ? -5.0f : 0.0f};
    const float end[3] = {axis == 0 ? 5.0f : 0.0f, axis == 1 ? 5.0f : 0.0f, axis == 2 ? 5.0f : 0.0f};
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(ruler[0].from[c], start[c]);
      EXPECT_EQ(ruler[0].to[c], 0.0f);
      EXPECT_EQ(ruler[1].from[c], 0.0f);
      EXPECT_EQ(ruler[1].to[c], end[c]);
    }
    EXPECT_FALSE(ruler[0].green) << "the negative half is red";
    EXPECT_TRUE(ruler[1].green) << "the positive half is green";
    const int across = axis == 1 ? 0 : 1;  // ticks run along x on the y ruler, along y on the others
    for (int k = 0; k < 20; ++k) {
      const Segment& tick = ruler[2 + k];
      EXPECT_EQ(tick.green, k >= 10) << "tick " << k;
      // Multiples of 0.5 are exact in a float, so equality is fair here. Tick 0 is at -5, tick 10
      // at -5 + 5 = 0 and tick 19 at 4.5.
      EXPECT_EQ(tick.from[axis], -5.0f + 0.5f * k) << "tick " << k;
      EXPECT_EQ(tick.to[axis], tick.from[axis]);
      EXPECT_EQ(tick.from[across], -0.05f);
      EXPECT_EQ(tick.to[across], 0.05f);
    }
    EXPECT_EQ(ruler[2 + 10].from[axis], 0.0f) << "the tick at the origin is green";
    EXPECT_EQ(ruler[21].from[axis], 4.5f) << "no tick at 5.0";
  }
  // Lighting is off for each ruler and on again after it.
  EXPECT_EQ(Count(calls, "glDisable"), 3u);
  // Walks the list ruler by ruler: find glDisable, expect glBegin right after it, find the
  // matching glEnd, expect glEnable right after that. Continuing from glEnd makes the next search
  // find the next ruler's glDisable.
  size_t at = 0;
  for (int axis = 0; axis < 3; ++axis) {
    at = Find(calls, "glDisable", at);
    ASSERT_LT(at + 1, calls.size());
    EXPECT_TRUE(Is(calls[at], "glDisable", {GL_LIGHTING}));
    EXPECT_EQ(calls[at + 1].name, "glBegin");
    const size_t end = Find(calls, "glEnd", at);
    ASSERT_LT(end + 1, calls.size());
    EXPECT_TRUE(Is(calls[end + 1], "glEnable", {GL_LIGHTING}));
    at = end;
  }
}

// Opens DrawAxisRuler to arguments that the scene never passes.
class RulerProbe : public CHelixView {
 public:
  using CHelixView::DrawAxisRuler;
};

// The probe never gets a window of its own. Its drawing goes to whichever context is current on
// the thread, so the fixture has to exist first and outlive the call.
TEST(HelixRuler, GivesRedTheSmallerHalfOfAnOddCountTakesOtherAxesForZAndLeavesLightingOn) {
  HelixFrame helix;  // its context is the current one
  ASSERT_NE(helix.m_pView, nullptr);
  // Lighting is normally on after creation. Turning it off first means that finding it on
  // afterwards can only be the ruler's doing.
  glDisable(GL_LIGHTING);
  // Drops the calls of the window's creation and the glDisable above, leaving just the ruler's
  // own.
  gl_recorder::Clear();
  RulerProbe probe;
  // From -1 to 1.5 with a count of 5 the step is 2.5 / 5 = 0.5. Half of 5 in whole numbers is 2,
  // so ticks 0 and 1 (at -1 and -0.5) are red and ticks 2 to 4 (at 0, 0.5 and 1) are green. Axis 7
  // is neither x nor y and is drawn along z.
  probe.DrawAxisRuler(-1.0f, 1.5f, 7, 5);
  // Taken as a copy, so the glIsEnabled query below cannot add to the list being examined.
  const auto calls = gl_recorder::Calls();
  EXPECT_EQ(glIsEnabled(GL_LIGHTING), GL_TRUE) << "lighting is on after a ruler";
  const auto rulers = Rulers(calls, 0, calls.size());
  ASSERT_EQ(rulers.size(), 1u);
  const auto& ruler = rulers[0];
  ASSERT_EQ(ruler.size(), 2u + 5u);
  EXPECT_EQ(ruler[0].from[2], -1.0f) << "along z";
  EXPECT_EQ(ruler[1].to[2], 1.5f) << "the end is from + count x step";
  const bool green[5] = {false, false, true, true, true};
  for (int k = 0; k < 5; ++k) {
    const Segment& tick = ruler[2 + k];
    EXPECT_EQ(tick.green, green[k]) << "tick " << k;
    EXPECT_EQ(tick.from[2], -1.0f + 0.5f * k) << "tick " << k;
    EXPECT_EQ(tick.from[1], -0.05f) << "z ticks stand along y";
    EXPECT_EQ(tick.to[1], 0.05f);
    EXPECT_EQ(tick.from[0], 0.0f);
  }
}

// The tube as drawn: per strip, its primitive, vertices, the diffuse colour set before each and normals.
struct Vertex {
  // Colour and normal are the ones in force when the vertex call arrives, as OpenGL itself
  // attaches them; neither is an argument of that call.
  float position[3];
  bool red;
  float normal[3];
};
// The two counters hold the number of calls, not of vertices. They tell one normal shared by two
// vertices from the same normal sent twice, which the vertices alone would not show.
struct Strip {
  GLenum primitive = 0;
  std::vector<Vertex> vertices;
  int normals = 0;
  int materials = 0;
};

const std::vector<double> kRedDiffuse = {GL_FRONT, GL_DIFFUSE, 0.9f, 0.1f, 0.2f, 1.0f};
const std::vector<double> kBlueDiffuse = {GL_FRONT, GL_DIFFUSE, 0.2f, 0.1f, 0.9f, 1.0f};

// Replays everything from glPushMatrix to the end of the list. The red flag and the normal carry
// over from one vertex to the next, and from strip to strip, until a call changes them. The inside
// flag keeps out the material set before the first glBegin, so a strip counts only its own
// changes.
std::vector<Strip> Tube(const std::vector<Call>& calls) {
  std::vector<Strip> strips;
  bool inside = false, red = false;
  float normal[3] = {0, 0, 0};
  for (size_t i = Find(calls, "glPushMatrix"); i < calls.size(); ++i) {
    const Call& call = calls[i];
    if (call.name == "glBegin") {
      inside = true;
      strips.push_back({static_cast<GLenum>(call.args[0]), {}, 0, 0});
    } else if (call.name == "glEnd") {
      inside = false;
    } else if (call.name == "glMaterialfv" && inside) {
      EXPECT_TRUE(call.args == kRedDiffuse || call.args == kBlueDiffuse);
      red = call.args == kRedDiffuse;
      ++strips.back().materials;
      // One material change per vertex: the next call is the vertex.
      EXPECT_TRUE(i + 1 < calls.size() && calls[i + 1].name == "glVertex3fv");
    } else if (call.name == "glNormal3fv" && inside) {
      // A float widened to double and narrowed again keeps its bits, which the bit-for-bit test
      // further down relies on.
      for (int c = 0; c < 3; ++c) normal[c] = static_cast<float>(call.args[c]);
      ++strips.back().normals;
    } else if (call.name == "glVertex3fv" && inside) {
      Vertex vertex{{static_cast<float>(call.args[0]), static_cast<float>(call.args[1]),
                     static_cast<float>(call.args[2])},
                    red,
                    {normal[0], normal[1], normal[2]}};
      strips.back().vertices.push_back(vertex);
    }
  }
  return strips;
}

TEST(HelixViewPaint, DrawsTheTubeAsSixteenStripsOfTwentyFourVerticesRedAndBlue) {
  HelixFrame helix;
  ASSERT_NE(helix.m_pView, nullptr);
  const auto calls = view_test::RecordPaint(helix);
  const size_t push = Find(calls, "glPushMatrix");
  ASSERT_LT(push + 4, calls.size());
  EXPECT_TRUE(Is(calls[push + 1], "glPolygonMode", {GL_BACK, GL_LINE}));
  EXPECT_TRUE(Is(calls[push + 2], "glPointSize", {5}));
  EXPECT_TRUE(Is(calls[push + 3], "glMaterialfv", kBlueDiffuse)) << "blue before the first strip";
  EXPECT_EQ(calls[push + 4].name, "glBegin");
  // glFlush is the last call of a paint, so the matrix is restored just before it.
  EXPECT_EQ(calls[calls.size() - 2].name, "glPopMatrix");
  EXPECT_EQ(Count(calls, "glPushMatrix"), 1u);
  EXPECT_EQ(Count(calls, "glPopMatrix"), 1u);

  const auto strips = Tube(calls);
  ASSERT_EQ(strips.size(), 16u);
  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE("strip " + std::to_string(i));
    const Strip& strip = strips[i];
    EXPECT_EQ(strip.primitive, static_cast<GLenum>(GL_TRIANGLE_STRIP));
    // Twelve rings with two vertices each.
    ASSERT_EQ(strip.vertices.size(), 24u);
    EXPECT_EQ(strip.materials, 24);
    EXPECT_EQ(strip.normals, 12) << "one normal per ring step";
    // Vertices alternate A, B up the strip: ring j holds 2j and 2j + 1, from ring 0 at height 0 to
    // ring 11 at 3.5.
    for (int j = 0; j < 12; ++j) {
      const Vertex& a = strip.vertices[2 * j];
      const Vertex& b = strip.vertices[2 * j + 1];
      EXPECT_TRUE(a.red) << "A vertices are red";
      EXPECT_FALSE(b.red) << "B vertices are blue";
      // No twist: A on the edge at (i + 1) x 22.5 degrees, B at i x 22.5 degrees, ring j at j x 3.5 / 11.
      const float height = static_cast<float>(j * 3.5 / 11.0);
      EXPECT_EQ(a.position[1], height);
      EXPECT_EQ(b.position[1], height);
      // The radius is 1 and the tolerance covers rounding to float. Neighbouring strips share an
      // edge: the A edge of strip 0 is at 22.5 degrees, as is the B edge of strip 1. The A edge of
      // strip 15 is at 360 degrees, which is the B edge of strip 0, so the tube closes.
      EXPECT_NEAR(a.position[0], std::cos((i + 1) * kPi / 8), 1e-6);
      EXPECT_NEAR(a.position[2], std::sin((i + 1) * kPi / 8), 1e-6);
      EXPECT_NEAR(b.position[0], std::cos(i * kPi / 8), 1e-6);
      EXPECT_NEAR(b.position[2], std::sin(i * kPi / 8), 1e-6);
      // The ring step's normal: horizontal, unit length, pointing away from the axis, the same for A and B.
      const float* n = a.normal;
      EXPECT_EQ(n[1], 0.0f);
      EXPECT_NEAR(std::sqrt(n[0] * n[0] + n[2] * n[2]), 1.0, 1e-6);
      // Dot product of the normal with the sum of the two horizontal positions, both measured from
      // the axis. It is positive only when the normal points outwards; a flipped one would still
      // pass the length check.
      EXPECT_GT(n[0] * (a.position[0] + b.position[0]) + n[2] * (a.position[2] + b.position[2]), 0.0f);
      // The normal lies midway between the two edges: 11.25 degrees for strip 0, whose edges are
      // at 0 and 22.5.
      EXPECT_NEAR(n[0], std::cos((i + 0.5) * kPi / 8), 1e-6);
      EXPECT_NEAR(n[2], std::sin((i + 0.5) * kPi / 8), 1e-6);
      EXPECT_EQ(b.normal[0], n[0]);
      EXPECT_EQ(b.normal[2], n[2]);
    }
  }
}

struct ModelCase {
  const char* label;
  UINT command;
  GLenum primitive;
};

class HelixModelCommand : public testing::TestWithParam<ModelCase> {};

TEST_P(HelixModelCommand, RepaintsTheTubeWithItsPrimitiveBeforeItReturns) {
  HelixFrame helix;
  ASSERT_NE(helix.m_pView, nullptr);
  // The tube starts untwisted, so a twist is set first; otherwise a Model command that reset it to
  // zero would go unnoticed.
  helix.Command(ID_ROTATION_45);
  const auto calls = view_test::RecordCommand(helix, GetParam().command);
  const auto strips = Tube(calls);
  // Tube collects strips to the end of the list, so a second repaint within the command would give
  // 32 here.
  ASSERT_EQ(strips.size(), 16u);
  for (const Strip& strip : strips) {
    EXPECT_EQ(strip.primitive, GetParam().primitive);
    EXPECT_EQ(strip.vertices.size(), 24u);
  }
  EXPECT_EQ(calls.back().name, "glFlush") << "the whole paint runs inside the command";
  EXPECT_EQ(helix.m_pView->m_fRotation, 45.0f) << "a Model command keeps the twist";
}

INSTANTIATE_TEST_SUITE_P(ThreeModels, HelixModelCommand,
                         testing::Values(ModelCase{"TriangleStrip", ID_MODEL_TRIANGLE_STRIP, GL_TRIANGLE_STRIP},
                                         ModelCase{"LineStrip", ID_MODEL_LINE_STRIP, GL_LINE_STRIP},
                                         ModelCase{"Points", ID_MODEL_POINTS, GL_POINTS}),
                         test_support::CaseName<ModelCase>);

// Shared by the two suites below: one measures the angle between rings, the other compares bits.
// The degrees are the whole twist from the bottom ring to the top one.
struct TwistCase {
  const char* label;
  UINT command;
  double degrees;
};

class HelixRotationCommand : public testing::TestWithParam<TwistCase> {};

// Angle about the y axis in radians, between -pi and pi. Because it jumps at half a turn,
// differences of two such angles have to be wrapped before use.
double Angle(const Vertex& vertex) { return std::atan2(vertex.position[2], vertex.position[0]); }

TEST_P(HelixRotationCommand, TurnsTheTopRingAgainstTheBottomRingByItsAngle) {
  HelixFrame helix;
  ASSERT_NE(helix.m_pView, nullptr);
  // Moves away from the triangle strips the view starts with, so that a Rotation command resetting
  // the model would show.
  helix.Command(ID_MODEL_LINE_STRIP);
  const auto strips = Tube(view_test::RecordCommand(helix, GetParam().command));
  ASSERT_EQ(strips.size(), 16u);
  EXPECT_EQ(strips[0].primitive, static_cast<GLenum>(GL_LINE_STRIP)) << "a Rotation command keeps the model";
  const double expected = GetParam().degrees * kPi / 180.0;
  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE("strip " + std::to_string(i));
    const auto& vertices = strips[i].vertices;
    ASSERT_EQ(vertices.size(), 24u);
    // Edge 0 follows the A vertices and edge 1 the B vertices. Indices 0 and 1 are the bottom
    // ring, 22 and 23 the top one.
    for (int edge = 0; edge < 2; ++edge) {
      double turn = Angle(vertices[22 + edge]) - Angle(vertices[edge]);
      // Brings the difference back to between minus and plus half a turn. A bottom vertex at 180
      // degrees and a top one at 270, which atan2 reports as -90, differ by -270; the remainder by
      // 360 is the true 90.
      turn = std::remainder(turn, 2 * kPi);
      EXPECT_NEAR(turn, expected, 2e-6);
      // Every ring turns by the same step.
      const double step = std::remainder(Angle(vertices[2 + edge]) - Angle(vertices[edge]), 2 * kPi);
      // Twelve rings have eleven gaps: a twist of 90 degrees turns each ring about 8.18 degrees
      // past the one below.
      EXPECT_NEAR(step, expected / 11, 1e-6);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Twists, HelixRotationCommand,
                         testing::Values(TwistCase{"Plus90", ID_ROTATION_90, 90}, TwistCase{"Zero", ID_ROTATION_0, 0},
                                         TwistCase{"Minus30", ID_ROTATION_MINUS30, -30}),
                         test_support::CaseName<TwistCase>);

// Bit for bit: a twist or a product evaluated in single precision, or a normal formed in it, changes the
// last bits of some vertices, which no tolerance on angles or lengths can see.
class HelixTubeNumbers : public testing::TestWithParam<TwistCase> {};

// Comparing bits is stricter than comparing floats with ==, which takes 0.0 and -0.0 as equal.
std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

TEST_P(HelixTubeNumbers, AreTheDoublePrecisionFormulasStoredAsFloats) {
  HelixFrame helix;
  ASSERT_NE(helix.m_pView, nullptr);
  const auto strips = Tube(view_test::RecordCommand(helix, GetParam().command));
  const auto expected = tube_reference::Tube(static_cast<float>(GetParam().degrees));
  ASSERT_EQ(strips.size(), 16u);
  int differing = 0;
  for (int i = 0; i < 16; ++i) {
    ASSERT_EQ(strips[i].vertices.size(), 24u);
    for (int j = 0; j < 12; ++j) {
      const Vertex& a = strips[i].vertices[2 * j];
      const Vertex& b = strips[i].vertices[2 * j + 1];
      // Strip first, then ring. Each step holds both positions and a single normal, against which
      // the normals of A and B are both checked.
      const tube_reference::RingStep& step = expected[i][j];
      for (int c = 0; c < 3; ++c) {
        const bool same = Bits(a.position[c]) == Bits(step.a[c]) && Bits(b.position[c]) == Bits(step.b[c]) &&
                          Bits(a.normal[c]) == Bits(step.normal[c]) && Bits(b.normal[c]) == Bits(step.normal[c]);
        // Each differing component is counted, but only the first five are reported one by one, so
        // a wrong formula does not flood the output. The order of the && matters: the counter
        // moves only on a mismatch.
        if (!same && ++differing <= 5) ADD_FAILURE() << "strip " << i << " ring " << j << " component " << c;
      }
    }
  }
  // Gives the full number of differences, including those past the five reported above.
  EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(
    SevenTwists, HelixTubeNumbers,
    testing::Values(TwistCase{"Plus90", ID_ROTATION_90, 90}, TwistCase{"Plus45", ID_ROTATION_45, 45},
                    TwistCase{"Plus15", ID_ROTATION_15, 15}, TwistCase{"Zero", ID_ROTATION_0, 0},
                    TwistCase{"Minus5", ID_ROTATION_MINUS5, -5}, TwistCase{"Minus15", ID_ROTATION_MINUS15, -15},
                    TwistCase{"Minus30", ID_ROTATION_MINUS30, -30}),
    test_support::CaseName<TwistCase>);

}  // namespace
