#include "tube_reference.h"

#include <cmath>

namespace tube_reference {
namespace {

// The unit vector along (a - b) x (a - c); its length sums the squares in the order y, z, x.
void Normal(const float a[3], const float b[3], const float c[3], float n[3]) {
  float u[3], v[3];
  for (int k = 0; k < 3; ++k) {
    u[k] = static_cast<float>(double{a[k]} - b[k]);
    v[k] = static_cast<float>(double{a[k]} - c[k]);
  }
  n[0] = static_cast<float>(double{u[1]} * v[2] - double{v[1]} * u[2]);
  n[1] = static_cast<float>(double{u[2]} * v[0] - double{v[2]} * u[0]);
  n[2] = static_cast<float>(double{v[1]} * u[0] - double{u[1]} * v[0]);
  const double length = std::sqrt(double{n[1]} * n[1] + double{n[2]} * n[2] + double{n[0]} * n[0]);
  for (int k = 0; k < 3; ++k) n[k] = static_cast<float>(n[k] / length);
}

// The point of ring height `y` at the float angle `angle`, through the double library functions.
void OnRing(float angle, float y, float p[3]) {
  p[0] = static_cast<float>(std::cos(double{angle}));
  p[1] = y;
  p[2] = static_cast<float>(std::sin(double{angle}));
}

}  // namespace

std::vector<std::vector<RingStep>> Tube(float degrees) {
  const double turn = 6.283185308;
  const auto twist = static_cast<float>(degrees * turn / 360.0 / 11.0);
  std::vector<std::vector<RingStep>> strips(16, std::vector<RingStep>(12));
  for (int i = 0; i < 16; ++i) {
    for (int j = 0; j < 12; ++j) {
      RingStep& step = strips[i][j];
      const auto y = static_cast<float>(j * 3.5 / 11.0);
      OnRing(static_cast<float>(i * turn / 16.0 + double{twist} * j), y, step.b);
      OnRing(static_cast<float>((i + 1) * turn / 16.0 + double{twist} * j), y, step.a);
      const float c[3] = {step.a[0], static_cast<float>(y + 1.0), step.a[2]};
      Normal(step.a, step.b, c, step.normal);
    }
  }
  return strips;
}

}  // namespace tube_reference
