// Native X11 tool for the viewer's end-to-end test: reads, from outside the program, the picture that
// OpenGL drew in a GL child window, writes it as a PPM file and prints a count of its colours.
//
//   gl_shot OUT.ppm
//
// Wine renders a GL child window into an X window of its own, kept off screen (redirected) under a 1 x 1
// helper window at (-1, -1); its picture is read through that window's Composite pixmap. Prints
// "width=W height=H lit=N red=N blue=N green=N hash=H", where red and blue count the pixels of the lit
// tube's two materials and green those of the rulers' positive halves. Exits 1 when no GL window is there.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

std::vector<Window> Children(Display* display, Window parent) {
  Window root, up, *children = nullptr;
  unsigned count = 0;
  std::vector<Window> result;
  if (XQueryTree(display, parent, &root, &up, &children, &count)) {
    result.assign(children, children + count);
    if (children) XFree(children);
  }
  return result;
}

std::optional<Window> FindGlChild(Display* display, XWindowAttributes& found) {
  std::optional<Window> best;
  long best_area = 0;
  for (Window top : Children(display, DefaultRootWindow(display))) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, top, &attributes) || attributes.width != 1 || attributes.height != 1) continue;
    for (Window child : Children(display, top)) {
      if (!XGetWindowAttributes(display, child, &attributes) || attributes.map_state != IsViewable) continue;
      const long area = static_cast<long>(attributes.width) * attributes.height;
      if (area > best_area) best = child, best_area = area, found = attributes;
    }
  }
  return best;
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: gl_shot OUT.ppm\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  int event_base, error_base;
  if (!display || !XCompositeQueryExtension(display, &event_base, &error_base)) {
    std::fprintf(stderr, "gl_shot: no display with the Composite extension\n");
    return 2;
  }
  XSetErrorHandler(IgnoreErrors);
  XWindowAttributes attributes{};
  const auto window = FindGlChild(display, attributes);
  if (!window) {
    std::fprintf(stderr, "gl_shot: no GL child window\n");
    return 1;
  }
  const Pixmap pixmap = XCompositeNameWindowPixmap(display, *window);
  XImage* image = XGetImage(display, pixmap, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  XFreePixmap(display, pixmap);
  if (!image) {
    std::fprintf(stderr, "gl_shot: the window's picture cannot be read\n");
    return 1;
  }
  FILE* out = std::fopen(argv[1], "wb");
  if (!out) {
    std::fprintf(stderr, "gl_shot: cannot write %s\n", argv[1]);
    return 1;
  }
  std::fprintf(out, "P6\n%d %d\n255\n", attributes.width, attributes.height);
  long lit = 0, red = 0, blue = 0, green = 0;
  std::uint64_t hash = 1469598103934665603ull;
  for (int y = 0; y < attributes.height; ++y) {
    for (int x = 0; x < attributes.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
      const unsigned char rgb[3] = {static_cast<unsigned char>(r), static_cast<unsigned char>(g),
                                    static_cast<unsigned char>(b)};
      std::fwrite(rgb, 1, 3, out);
      hash = (hash ^ (pixel & 0xFFFFFF)) * 1099511628211ull;
      if (r | g | b) ++lit;
      if (r > 2 * b && r > 2 * g && r > 40) ++red;
      if (b > 2 * r && b > 2 * g && b > 40) ++blue;
      if (g > 2 * r && g > 2 * b && g > 40) ++green;
    }
  }
  XDestroyImage(image);
  const bool written = std::fclose(out) == 0;
  XCloseDisplay(display);
  std::printf("width=%d height=%d lit=%ld red=%ld blue=%ld green=%ld hash=%016llx\n", attributes.width,
              attributes.height, lit, red, blue, green, static_cast<unsigned long long>(hash));
  return written ? 0 : 1;
}
