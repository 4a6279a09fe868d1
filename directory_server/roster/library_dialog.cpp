#include "library_dialog.h"

#include <new>
#include <utility>

namespace roster {
namespace {

// A plain pointer on purpose, so that no destructor runs when the library is unloaded: windows may not
// be destroyed inside the loader, and at process exit the thread that owns them may be gone.
// ReleaseDialog destroys the dialog before the library lets itself be unloaded.
LibraryDialog* g_dialog = nullptr;

}  // namespace

HRESULT UseDialog(LibraryDialog*& dialog) {
  dialog = nullptr;
  if (!g_dialog) {
    try {
      g_dialog = new LibraryDialog;
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
  }
  if (g_dialog->thread != GetCurrentThreadId()) return RPC_E_WRONG_THREAD;
  dialog = g_dialog;
  return S_OK;
}

bool ReleaseDialog() {
  if (!g_dialog) return true;
  if (g_dialog->thread != GetCurrentThreadId()) return false;
  delete std::exchange(g_dialog, nullptr);
  return true;
}

}  // namespace roster
