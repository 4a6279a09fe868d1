// The program's entry point: the application object exists already, made during static initialisation.
#include "win_app.h"

extern "C" int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR lpCmdLine, int nCmdShow) {
  return AfxWinMain(hInstance, lpCmdLine, nCmdShow);
}
