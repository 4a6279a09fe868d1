// demo.exe: shows Form1 and runs until the window is closed.
#include <windows.h>

#include "com_apartment.h"
#include "demo_form.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // Libraries loaded by name come from the program's own folder and the system's, never from the
  // current folder, where anyone could have put a file of the same name.
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
  const ComApartment apartment(COINIT_APARTMENTTHREADED);
  if (FAILED(apartment.result())) {
    MessageBoxW(nullptr, L"The component support of the system cannot be started.", L"demo", MB_OK | MB_ICONERROR);
    return 1;
  }
  Form1 form;
  if (FAILED(form.Show())) {
    MessageBoxW(nullptr, L"The demo's window cannot be created.", L"demo", MB_OK | MB_ICONERROR);
    return 1;
  }
  return forms::RunMessageLoop(form);
}
