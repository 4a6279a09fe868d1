// The process's one Telephone Book dialog, with its automation face: made by the first GetEntry, kept
// hidden between calls and shared by every Roster object, destroyed only when the library may unload.
#pragma once

#include <windows.h>

#include "dialog_automation.h"
#include "directory_dialog.h"

namespace roster {

struct LibraryDialog {
  LibraryDialog() : face(form) {}

  telephone_book::Form1 form;
  DialogAutomation face;
  // The dialog's windows belong to the thread that made it.
  const DWORD thread = GetCurrentThreadId();
};

// The dialog, made now if the process has none. Refused with RPC_E_WRONG_THREAD on any thread other
// than the one that made it.
HRESULT UseDialog(LibraryDialog*& dialog);

// Destroys the dialog, if there is one and it belongs to this thread; returns whether none is left.
bool ReleaseDialog();

}  // namespace roster
