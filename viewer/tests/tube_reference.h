// The tube's vertices and normals as their formulas define them: each formula in IEEE double precision,
// each result stored as a float, written apart from the view so that a change of order or precision in the
// view's formulas shows as a difference.
#pragma once

#include <vector>

namespace tube_reference {

// One ring step of a strip: its two vertices and the normal sent for both.
struct RingStep {
  float a[3];
  float b[3];
  float normal[3];
};

// steps[i][j]: strip i, ring j, for a twist of `degrees` between the bottom and the top ring.
std::vector<std::vector<RingStep>> Tube(float degrees);

}  // namespace tube_reference
