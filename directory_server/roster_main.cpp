// roster.dll's entry points: the load entry, the four exports, the class factory and the cache of the
// library's type information.
#include <windows.h>
#include <oleauto.h>

#include <new>
#include <utility>

#include "com_ptr.h"
#include "library_dialog.h"
#include "roster_private.h"
#include "roster_resource.h"

namespace roster {

const LibraryDescription kLibrary = {
    L"RosterLib", LIBID_RosterLib, 1, 0, MAKELCID(0x0409, SORT_DEFAULT),
    L"Roster",    CLSID_Roster,    L"_Roster", IID__Roster, IDR_PUBLIC_TYPE_LIBRARY,
};

std::wstring ProgId() { return std::wstring(kLibrary.library_name) + L"." + kLibrary.class_name; }

namespace {

HMODULE g_module = nullptr;
LONG g_objects = 0;
LONG g_locks = 0;
LONG g_factory_references = 0;

// --- Type information ---

constexpr size_t kViews = 4;
// Indexed by TypeInfoOf. Loaded once and kept until the library may unload. Plain pointers on purpose,
// so that no destructor releases them when the library is detached (at process exit, say): Release would
// run inside the loader. DllCanUnloadNow lets them go.
ITypeInfo* g_type_infos[kViews] = {};

HRESULT LoadTypeLibrary(int resource, ComPtr<ITypeLib>& library) {
  const std::wstring path = ModulePath() + L"\\" + std::to_wstring(resource);
  return LoadTypeLibEx(path.c_str(), REGKIND_NONE, library.Receive());
}

ITypeInfo*& Cached(TypeInfoOf which) { return g_type_infos[static_cast<size_t>(which)]; }

// The dispatch view of a dual interface, and through it the interface view.
HRESULT LoadBothViews(int resource, const IID& interface_id, ITypeInfo*& dispatch_place, ITypeInfo*& interface_place) {
  ComPtr<ITypeLib> library;
  HRESULT result = LoadTypeLibrary(resource, library);
  if (FAILED(result)) return result;
  ComPtr<ITypeInfo> dispatch_view;
  result = library->GetTypeInfoOfGuid(interface_id, dispatch_view.Receive());
  if (FAILED(result)) return result;
  HREFTYPE interface_reference = 0;
  result = dispatch_view->GetRefTypeOfImplType(-1, &interface_reference);
  if (FAILED(result)) return result;
  ComPtr<ITypeInfo> interface_view;
  result = dispatch_view->GetRefTypeInfo(interface_reference, interface_view.Receive());
  if (FAILED(result)) return result;
  dispatch_place = dispatch_view.Detach();
  interface_place = interface_view.Detach();
  return S_OK;
}

HRESULT LoadTypeInfo(TypeInfoOf which) {
  if (which == TypeInfoOf::kRosterDispatch || which == TypeInfoOf::kRosterInterface) {
    return LoadBothViews(IDR_PUBLIC_TYPE_LIBRARY, IID__Roster, Cached(TypeInfoOf::kRosterDispatch),
                         Cached(TypeInfoOf::kRosterInterface));
  }
  return LoadBothViews(IDR_PRIVATE_TYPE_LIBRARY, DialogInterfaceId(), Cached(TypeInfoOf::kForm1Dispatch),
                       Cached(TypeInfoOf::kForm1Interface));
}

void ReleaseTypeInfos() {
  for (ITypeInfo*& info : g_type_infos) {
    if (info) std::exchange(info, nullptr)->Release();
  }
}

// --- The class factory ---

// One static factory; its references are counted, since an outstanding one keeps the library loaded.
class ClassFactory final : public IClassFactory {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (id != IID_IUnknown && id != IID_IClassFactory) return E_NOINTERFACE;
    *object = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&g_factory_references)); }
  ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(InterlockedDecrement(&g_factory_references)); }

  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID id, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    return CreateRoster(id, object);
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
    if (lock) {
      LockLibrary();
    } else {
      UnlockLibrary();
    }
    return S_OK;
  }
};

ClassFactory g_factory;

}  // namespace

HMODULE Module() { return g_module; }

std::wstring ModulePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(g_module, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(path.size() * 2);
  }
}

HRESULT GetTypeInfo(TypeInfoOf which, ITypeInfo** info) {
  if (!info) return E_POINTER;
  *info = nullptr;
  if (static_cast<size_t>(which) >= kViews) return E_INVALIDARG;
  try {
    if (!Cached(which)) {
      const HRESULT loaded = LoadTypeInfo(which);
      if (FAILED(loaded)) return loaded;
    }
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  *info = Cached(which);
  (*info)->AddRef();
  return S_OK;
}

void ObjectCreated() { InterlockedIncrement(&g_objects); }
void ObjectDestroyed() { InterlockedDecrement(&g_objects); }
void LockLibrary() { InterlockedIncrement(&g_locks); }
void UnlockLibrary() { InterlockedDecrement(&g_locks); }

}  // namespace roster

using namespace roster;

// The static C++ runtime's: gives back the emergency pool for exceptions that its start-up took from the
// heap. Declared by no header.
namespace __gnu_cxx {
void __freeres();
}

// Nothing but the module's own handle is needed at attach. The dialog and the type information are let
// go in DllCanUnloadNow, never inside the loader; at an unload (FreeLibrary, no reserved pointer) only
// the runtime's pool goes back, a plain free, or every load would keep one more. At process exit the
// heap goes with the process.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void* reserved) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_module = instance;
    DisableThreadLibraryCalls(instance);
  } else if (reason == DLL_PROCESS_DETACH && !reserved) {
    __gnu_cxx::__freeres();
  }
  return TRUE;
}

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID class_id, REFIID id, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (class_id != kLibrary.class_id) return CLASS_E_CLASSNOTAVAILABLE;
  return g_factory.QueryInterface(id, object);
}

// The hidden dialog is no reason to stay, but its windows must go before the code behind them does: it
// is destroyed here, on the thread that owns it, once nothing else holds the library.
extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() {
  if (g_objects > 0 || g_locks > 0 || g_factory_references > 0) return S_FALSE;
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
