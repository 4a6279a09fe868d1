// Keeps Wine's desktop process up for as long as a suite runs. With no program of the desktop left, Wine
// ends that process within a second; the next test's first window then starts it again, and the new
// process, which inherits that test's output, holds the test open until it ends in turn. The suite's
// script starts this holder before the tests and its server's end stops it.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // A thread of the desktop: the desktop process stays while a program is attached to it.
  GetDesktopWindow();
  Sleep(INFINITE);
  return 0;
}
