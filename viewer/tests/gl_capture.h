// Reading back what OpenGL made of a paint: the primitives of feedback mode (clipped, in window
// coordinates, with lit colours) and the pixels of the front buffer.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace gl_capture {

struct FeedbackVertex {
  float x, y, z;     // window coordinates; z is depth in 0 to 1
  float r, g, b, a;  // the colour after lighting
};

struct Primitive {
  enum class Kind { kPoint, kLine, kPolygon };
  Kind kind;
  std::vector<FeedbackVertex> vertices;
};

// Runs `draw` with the current context in GL_3D_COLOR feedback mode and returns what it produced, in order;
// nothing when the buffer overflowed.
std::optional<std::vector<Primitive>> CaptureFeedback(const std::function<void()>& draw);

// An RGB picture, rows from the bottom up as OpenGL gives them.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;

  const std::uint8_t* At(int x, int y) const { return &rgb[3 * (static_cast<size_t>(y) * width + x)]; }
  bool operator==(const Picture&) const = default;
};

// The front buffer of the current context, `width` x `height` from the lower left corner.
Picture ReadFrontBuffer(int width, int height);

// Writes `picture` as a PNG file (uncompressed), top row first. Returns false when the file cannot be written.
bool SavePng(const Picture& picture, const std::wstring& path);

}  // namespace gl_capture
