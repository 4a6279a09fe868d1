/*
 * Turns what the current OpenGL context produced into data that a test can compare or keep.
 * CaptureFeedback has the renderer write the drawn primitives as floats into a buffer, and Parse
 * cuts that stream at its tokens into typed primitives. ReadFrontBuffer copies pixels instead, and
 * SavePng builds a whole PNG in memory from them, through PutChunk and StoredZlib, before it opens
 * the file. A context has to be current before either capture.
 */
#include "gl_capture.h"

#include <windows.h>
#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cstdio>

namespace gl_capture {
namespace {

constexpr int kFloatsPerVertex = 7;  // GL_3D_COLOR in RGBA mode: x, y, z, r, g, b, a

// A cursor over the first `size` floats of the buffer, the part that OpenGL filled. Next does not
// check the end, so Parse asks Has before it reads a vertex or a count.
class FeedbackReader {
 public:
  FeedbackReader(const std::vector<GLfloat>& buffer, int size) : buffer_(buffer), size_(size) {}

  bool AtEnd() const { return at_ >= size_; }
  bool Has(int count) const { return at_ + count <= size_; }
  GLfloat Next() { return buffer_[at_++]; }
  FeedbackVertex NextVertex() {
    FeedbackVertex v;
    v.x = Next(), v.y = Next(), v.z = Next(), v.r = Next(), v.g = Next(), v.b = Next(), v.a = Next();
    return v;
  }

 private:
  const std::vector<GLfloat>& buffer_;
  int size_;
  int at_ = 0;
};

std::optional<std::vector<Primitive>> Parse(const std::vector<GLfloat>& buffer, int size) {
  std::vector<Primitive> primitives;
  FeedbackReader reader(buffer, size);
  while (!reader.AtEnd()) {
    const auto token = static_cast<GLenum>(reader.Next());
    int count = 0;
    Primitive::Kind kind = Primitive::Kind::kPoint;
    switch (token) {
      case GL_PASS_THROUGH_TOKEN:
        if (!reader.Has(1)) return std::nullopt;
        reader.Next();
        continue;
      case GL_POINT_TOKEN:
      case GL_BITMAP_TOKEN:
      case GL_DRAW_PIXEL_TOKEN:
      case GL_COPY_PIXEL_TOKEN:
        // Bitmaps and pixel rectangles carry one vertex like a point; it is read to reach the next
        // token, but dropped below.
        count = 1;
        break;
      case GL_LINE_TOKEN:
      case GL_LINE_RESET_TOKEN:
        kind = Primitive::Kind::kLine;
        count = 2;
        break;
      case GL_POLYGON_TOKEN:
        if (!reader.Has(1)) return std::nullopt;
        kind = Primitive::Kind::kPolygon;
        // A polygon states its vertex count first, as a float: a triangle takes 1 + 1 + 3 * 7 = 23
        // floats with its token.
        count = static_cast<int>(reader.Next());
        break;
      default:
        return std::nullopt;
    }
    if (!reader.Has(count * kFloatsPerVertex)) return std::nullopt;
    Primitive primitive{kind, {}};
    for (int i = 0; i < count; ++i) primitive.vertices.push_back(reader.NextVertex());
    if (token == GL_POINT_TOKEN || token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN ||
        token == GL_POLYGON_TOKEN) {
      primitives.push_back(std::move(primitive));
    }
  }
  return primitives;
}

std::uint32_t Crc32(const std::uint8_t* data, size_t size, std::uint32_t crc = 0) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The length counts `data` alone while the checksum also covers the four type letters, so it
// starts at `start`, behind the length.
void PutChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
  PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBigEndian(out, Crc32(&out[start], out.size() - start));
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::vector<std::uint8_t> StoredZlib(const std::vector<std::uint8_t>& raw) {
  std::vector<std::uint8_t> out = {0x78, 0x01};
  size_t at = 0;
  // A block's length has 16 bits, so 70000 bytes become blocks of 65535 and 4465. The loop runs
  // once even for no data, since the stream needs a final block.
  do {
    const size_t length = std::min<size_t>(65535, raw.size() - at);
    const bool last = at + length == raw.size();
    out.push_back(last ? 1 : 0);
    out.push_back(static_cast<std::uint8_t>(length));
    out.push_back(static_cast<std::uint8_t>(length >> 8));
    out.push_back(static_cast<std::uint8_t>(~length));
    out.push_back(static_cast<std::uint8_t>(~length >> 8));
    out.insert(out.end(), raw.begin() + at, raw.begin() + at + length);
    at += length;
  } while (at < raw.size());
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  PutBigEndian(out, (b << 16) | a);
  return out;
}

}  // namespace

std::optional<std::vector<Primitive>> CaptureFeedback(const std::function<void()>& draw) {
  std::vector<GLfloat> buffer(1 << 18);
  // OpenGL must know the buffer before it enters feedback mode. Leaving that mode below returns
  // the number of floats written, negative when they did not fit.
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
  glRenderMode(GL_FEEDBACK);
  draw();
  const GLint size = glRenderMode(GL_RENDER);
  if (size < 0) return std::nullopt;
  return Parse(buffer, size);
}

Picture ReadFrontBuffer(int width, int height) {
  Picture picture{width, height, std::vector<std::uint8_t>(3 * static_cast<size_t>(width) * height)};
  glReadBuffer(GL_FRONT);
  // Rows are packed without padding as Picture::At expects; at the default alignment of 4, a width
  // of 33 would take 100 bytes a row, not 99, and overrun the vector.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, picture.rgb.data());
  return picture;
}

bool SavePng(const Picture& picture, const std::wstring& path) {
  std::vector<std::uint8_t> raw;
  for (int y = picture.height - 1; y >= 0; --y) {
    raw.push_back(0);  // no filter
    raw.insert(raw.end(), picture.At(0, y), picture.At(0, y) + 3 * picture.width);
  }
  std::vector<std::uint8_t> header;
  PutBigEndian(header, static_cast<std::uint32_t>(picture.width));
  PutBigEndian(header, static_cast<std::uint32_t>(picture.height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", StoredZlib(raw));
  PutChunk(png, "IEND", {});
  FILE* file = _wfopen(path.c_str(), L"wb");
  if (!file) return false;
  // The file is closed even after a short write, and a failing close counts too, because buffered
  // bytes may reach the disk only then.
  const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace gl_capture
