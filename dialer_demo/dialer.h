// The outside dialer routine DialPhone of ringer.dll, bound at its first use and kept for the run.
#pragma once

#include <windows.h>

#include "loaded_library.h"

class Dialer {
 public:
  using DialPhoneRoutine = SHORT(WINAPI*)(LPSTR name, LPSTR number);

  // Loads ringer.dll from the program's own folder or the system folder, never from the current
  // folder or the path, and looks up DialPhone; once bound, returns the same routine without
  // loading again. Fails with the loader's error when the library or the routine is missing.
  HRESULT Bind(DialPhoneRoutine& routine);

 private:
  LoadedLibrary library_;
  DialPhoneRoutine routine_ = nullptr;
};
