// roster.dll's entry points: the load entry and the four exports of an in-process server.
#include <windows.h>

#include <new>

#include "class_factory.h"
#include "library_dialog.h"
#include "roster_private.h"
#include "type_info_cache.h"

using namespace roster;

// Nothing to do at attach or detach: the dialog and the type information are let go in DllCanUnloadNow,
// never inside the loader, and what the runtime took goes back at an unload through dll_runtime.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, void*) { return TRUE; }

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID class_id, REFIID id, void** object) {
  return QueryClassFactory(class_id, id, object);
}

// The hidden dialog is no reason to stay, but its windows must go before the code behind them does: it
// is destroyed here, on the thread that owns it, once nothing else holds the library.
extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() {
  if (ObjectsOrFactoryInUse()) return S_FALSE;
  if (!ReleaseDialog()) return S_FALSE;
  ReleaseTypeInfos();
  return S_OK;
}

extern "C" HRESULT STDAPICALLTYPE DllRegisterServer() {
  try {
    return RegisterServer();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer() {
  try {
    return UnregisterServer();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}
