// The tube's vertices and normals as their formulas define them: each formula in IEEE double precision,
// each result stored as a float. The view's own arithmetic runs on the x87, whose wider registers may
// keep bits that double precision drops; this reference is built for SSE2 so that it keeps none.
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
