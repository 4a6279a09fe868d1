// demo.exe: shows Form1 and runs until the window is closed.
#include <windows.h>

#include "com_apartment.h"
#include "demo_form.h"
#include "resource.h"
#include "string_table.h"

namespace {

// Why the program cannot start, before it has a window of its own.
void Complain(UINT text) {
  MessageBoxW(nullptr, LoadText(text).c_str(), LoadText(IDS_PROGRAM_TITLE).c_str(),
              MB_OK | MB_ICONERROR);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // Libraries loaded by name come from the program's own folder and the system's, never from the
  // current folder, where anyone could have put a file of the same name.
  SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
  const ComApartment apartment(COINIT_APARTMENTTHREADED);
  if (FAILED(apartment.result())) {
    Complain(IDS_NO_COMPONENT_SUPPORT);
    return 1;
  }
  Form1 form;
  if (FAILED(form.Show())) {
    Complain(IDS_NO_WINDOW);
    return 1;
  }
  return forms::RunMessageLoop(form);
}
