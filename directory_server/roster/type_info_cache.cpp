#include "type_info_cache.h"

#include <oleauto.h>

#include <iterator>
#include <new>
#include <string>
#include <utility>

#include "com_ptr.h"
#include "directory_idl.h"
#include "form1_idl.h"
#include "roster_private.h"
#include "roster_resource.h"

namespace roster {
namespace {

// Both views of one interface, loaded together.
struct Views {
  ITypeInfo* dispatch_view = nullptr;
  ITypeInfo* interface_view = nullptr;
};

// Indexed by DualInterface. Plain pointers on purpose, so that no destructor releases them when the
// library is detached (at process exit, say): Release would run inside the loader. DllCanUnloadNow lets
// them go.
Views g_views[4] = {};

Views& Cached(DualInterface which) { return g_views[static_cast<size_t>(which)]; }

HRESULT LoadTypeLibrary(int resource, ComPtr<ITypeLib>& library) {
  const std::wstring path = ModulePath() + L"\\" + std::to_wstring(resource);
  return LoadTypeLibEx(path.c_str(), REGKIND_NONE, library.Receive());
}

// The dispatch view of a dual interface, and through it the interface view.
HRESULT LoadBothViews(int resource, const IID& interface_id, Views& place) {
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
  place.dispatch_view = dispatch_view.Detach();
  place.interface_view = interface_view.Detach();
  return S_OK;
}

HRESULT Load(DualInterface which) {
  switch (which) {
    case DualInterface::kRoster:
      return LoadBothViews(kLibrary.type_library_resource, kLibrary.interface_id, Cached(which));
    case DualInterface::kForm1:
      return LoadBothViews(IDR_PRIVATE_TYPE_LIBRARY, __uuidof(Form1), Cached(which));
    case DualInterface::kDirectory:
      return LoadBothViews(kDirectoryLibrary.type_library_resource, kDirectoryLibrary.interface_id, Cached(which));
    case DualInterface::kDirectoryEntry:
      return LoadBothViews(kDirectoryLibrary.type_library_resource, IID_IDirectoryEntry, Cached(which));
  }
  return E_INVALIDARG;
}

}  // namespace

HRESULT CachedTypeInfo(DualInterface which, View view, ITypeInfo** info) {
  if (!info) return E_POINTER;
  *info = nullptr;
  if (static_cast<size_t>(which) >= std::size(g_views)) return E_INVALIDARG;
  try {
    if (!Cached(which).dispatch_view) {
      const HRESULT loaded = Load(which);
      if (FAILED(loaded)) return loaded;
    }
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  *info = view == View::kDispatch ? Cached(which).dispatch_view : Cached(which).interface_view;
  (*info)->AddRef();
  return S_OK;
}

void ReleaseTypeInfos() {
  for (Views& views : g_views) {
    for (ITypeInfo** info : {&views.dispatch_view, &views.interface_view}) {
      if (*info) std::exchange(*info, nullptr)->Release();
    }
  }
}

}  // namespace roster
