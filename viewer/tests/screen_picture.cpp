// Native tool of the viewer's screen tests: counts the colours of a rectangle of a screen capture (a
// binary PPM, as `xwd -root | convert xwd:- ppm:-` writes it).
//
//   screen_picture SHOT.ppm X Y WIDTH HEIGHT
//
// Prints "lit=N red=N blue=N green=N hash=H tube=LEFT,TOP,RIGHT,BOTTOM": pixels other than black, the
// pixels of the lit tube's two materials (and of the red rulers), those of the green rulers, a hash of
// every pixel of the rectangle, and the box around the tube relative to the rectangle ("tube=none" when
// there is none). The rulers are pure red or green; the lit tube's colours have all three components.
// Exits 1 when the file cannot be read or the rectangle leaves it.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
};

// Reads a PPM header token, skipping white space and comments.
bool ReadToken(std::istream& in, std::string& token) {
  token.clear();
  int c;
  while ((c = in.get()) != EOF) {
    if (c == '#') {
      while ((c = in.get()) != EOF && c != '\n') {}
    } else if (!std::isspace(c)) {
      token += static_cast<char>(c);
      break;
    }
  }
  while ((c = in.peek()) != EOF && !std::isspace(c)) token += static_cast<char>(in.get());
  return !token.empty();
}

bool ReadPpm(const char* path, Image& image) {
  std::ifstream in(path, std::ios::binary);
  std::string magic, width, height, maximum;
  if (!ReadToken(in, magic) || magic != "P6" || !ReadToken(in, width) || !ReadToken(in, height) ||
      !ReadToken(in, maximum) || maximum != "255")
    return false;
  in.get();  // the one white space after the header
  image.width = std::atoi(width.c_str());
  image.height = std::atoi(height.c_str());
  image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
  in.read(reinterpret_cast<char*>(image.rgb.data()), static_cast<std::streamsize>(image.rgb.size()));
  return image.width > 0 && image.height > 0 && in.gcount() == static_cast<std::streamsize>(image.rgb.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: screen_picture SHOT.ppm X Y WIDTH HEIGHT\n");
    return 2;
  }
  Image image;
  if (!ReadPpm(argv[1], image)) {
    std::fprintf(stderr, "screen_picture: %s is not a binary PPM picture\n", argv[1]);
    return 1;
  }
  const int left = std::atoi(argv[2]), top = std::atoi(argv[3]);
  const int width = std::atoi(argv[4]), height = std::atoi(argv[5]);
  if (left < 0 || top < 0 || width <= 0 || height <= 0 || left + width > image.width || top + height > image.height) {
    std::fprintf(stderr, "screen_picture: the rectangle leaves the %d x %d picture\n", image.width, image.height);
    return 1;
  }
  long lit = 0, red = 0, blue = 0, green = 0;
  int tube_left = width, tube_top = height, tube_right = -1, tube_bottom = -1;
  std::uint64_t hash = 1469598103934665603ull;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned char* p = &image.rgb[3 * (static_cast<size_t>(top + y) * image.width + left + x)];
      const int r = p[0], g = p[1], b = p[2];
      hash = (hash ^ static_cast<std::uint64_t>((r << 16) | (g << 8) | b)) * 1099511628211ull;
      if (r | g | b) ++lit;
      const bool is_red = r > 2 * b && r > 2 * g && r > 40;
      const bool is_blue = b > 2 * r && b > 2 * g && b > 40;
      if (is_red) ++red;
      if (is_blue) ++blue;
      if (g > 2 * r && g > 2 * b && g > 40) ++green;
      if ((is_red || is_blue) && r && g && b) {
        tube_left = std::min(tube_left, x), tube_right = std::max(tube_right, x);
        tube_top = std::min(tube_top, y), tube_bottom = std::max(tube_bottom, y);
      }
    }
  }
  std::printf("lit=%ld red=%ld blue=%ld green=%ld hash=%016llx ", lit, red, blue, green,
              static_cast<unsigned long long>(hash));
  if (tube_right < 0) std::printf("tube=none\n");
  else std::printf("tube=%d,%d,%d,%d\n", tube_left, tube_top, tube_right, tube_bottom);
  return 0;
}
