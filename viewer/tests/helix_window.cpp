// Drives a running helix from outside its process, for the tests that read the screen:
//
//   helix_window view           prints the view's client area on the screen: "X Y WIDTH HEIGHT"
//   helix_window command ID     sends the frame the command ID, as a menu item does, and returns when it
//                               is handled (the view repaints inside it)
//   helix_window resize W H     sizes the frame to W x H with SetWindowPos, as a user's drag ends, then
//                               prints the view's client area
//
// Exits 1 when no helix frame is there, 2 on a usage error.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr wchar_t kCaption[] = L"Untitled - helix";

HWND Frame() { return FindWindowW(nullptr, kCaption); }

// The view is the frame's one child window.
HWND View(HWND frame) { return GetWindow(frame, GW_CHILD); }

int PrintView(HWND frame) {
  HWND view = View(frame);
  RECT client;
  if (!view || !GetClientRect(view, &client)) {
    std::fprintf(stderr, "helix_window: the frame has no view\n");
    return 1;
  }
  POINT origin = {0, 0};
  ClientToScreen(view, &origin);
  std::printf("%ld %ld %ld %ld\n", origin.x, origin.y, client.right, client.bottom);
  return 0;
}

int Usage() {
  std::fprintf(stderr, "usage: helix_window view | command ID | resize WIDTH HEIGHT\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  HWND frame = Frame();
  if (!frame) {
    std::fprintf(stderr, "helix_window: no \"Untitled - helix\" window\n");
    return 1;
  }
  if (!std::strcmp(argv[1], "view") && argc == 2) return PrintView(frame);
  if (!std::strcmp(argv[1], "command") && argc == 3) {
    SendMessageW(frame, WM_COMMAND, MAKEWPARAM(std::atoi(argv[2]), 0), 0);
    return 0;
  }
  if (!std::strcmp(argv[1], "resize") && argc == 4) {
    // Across processes SetWindowPos is carried out by helix's own thread before it returns.
    if (!SetWindowPos(frame, nullptr, 0, 0, std::atoi(argv[2]), std::atoi(argv[3]),
                      SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE)) {
      std::fprintf(stderr, "helix_window: SetWindowPos failed (%lu)\n", GetLastError());
      return 1;
    }
    return PrintView(frame);
  }
  return Usage();
}
