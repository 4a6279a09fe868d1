#include "type_info_cache.h"

#include <oleauto.h>

#include <atomic>
#include <iterator>
#include <new>
#include <string>

#include "com_ptr.h"
#include "directory_idl.h"
#include "form1_idl.h"
#include "roster_idl.h"
#include "roster_private.h"
#include "roster_resource.h"

namespace roster {
namespace {

// Where each interface's type information comes from: the TYPELIB resource and the interface's identity.
struct Source {
  int type_library_resource;
  const IID& interface_id;
};

// One row per DualInterface, in its order.
const Source kSources[] = {
    {IDR_PUBLIC_TYPE_LIBRARY, IID__Roster},
    {IDR_PRIVATE_TYPE_LIBRARY, __uuidof(Form1)},
    {IDR_DIRECTORY_TYPE_LIBRARY, IID_IDirectory},
    {IDR_DIRECTORY_TYPE_LIBRARY, IID_IDirectoryEntry},
};
static_assert(std::size(kSources) == static_cast<size_t>(DualInterface::kDirectoryEntry) + 1,
              "one row per DualInterface");

constexpr size_t kViews = static_cast<size_t>(View::kInterface) + 1;

// Indexed by DualInterface and View. Invoke may come on any thread, so a loaded view is published with
// a compare-exchange: the first to publish wins, and a loser releases its own. Plain pointers on purpose,
// so that no destructor releases them when the library is detached (at process exit, say): Release would
// run inside the loader. DllCanUnloadNow lets them go.
std::atomic<ITypeInfo*> g_views[std::size(kSources)][kViews] = {};

std::atomic<ITypeInfo*>& Cached(DualInterface which, View view) {
  return g_views[static_cast<size_t>(which)][static_cast<size_t>(view)];
}

HRESULT LoadTypeLibrary(int resource, ComPtr<ITypeLib>& library) {
  const std::wstring path = ModulePath() + L"\\" + std::to_wstring(resource);
  return LoadTypeLibEx(path.c_str(), REGKIND_NONE, library.Receive());
}

// The dispatch view of a dual interface, and through it the interface view.
HRESULT LoadBothViews(const Source& source, ComPtr<ITypeInfo>& dispatch_view, ComPtr<ITypeInfo>& interface_view) {
  ComPtr<ITypeLib> library;
  HRESULT result = LoadTypeLibrary(source.type_library_resource, library);
  if (FAILED(result)) return result;
  result = library->GetTypeInfoOfGuid(source.interface_id, dispatch_view.Receive());
  if (FAILED(result)) return result;
  HREFTYPE interface_reference = 0;
  result = dispatch_view->GetRefTypeOfImplType(-1, &interface_reference);
  if (FAILED(result)) return result;
  return dispatch_view->GetRefTypeInfo(interface_reference, interface_view.Receive());
}

// Publishes `loaded` where nothing is published yet; otherwise it goes, and the published one stays.
void Publish(std::atomic<ITypeInfo*>& place, ComPtr<ITypeInfo>& loaded) {
  ITypeInfo* expected = nullptr;
  if (place.compare_exchange_strong(expected, loaded.get(), std::memory_order_acq_rel)) loaded.Detach();
}

HRESULT Load(DualInterface which) {
  ComPtr<ITypeInfo> dispatch_view;
  ComPtr<ITypeInfo> interface_view;
  const HRESULT loaded = LoadBothViews(kSources[static_cast<size_t>(which)], dispatch_view, interface_view);
  if (FAILED(loaded)) return loaded;
  Publish(Cached(which, View::kDispatch), dispatch_view);
  Publish(Cached(which, View::kInterface), interface_view);
  return S_OK;
}

}  // namespace

HRESULT CachedTypeInfo(DualInterface which, View view, ITypeInfo** info) {
  if (!info) return E_POINTER;
  *info = nullptr;
  std::atomic<ITypeInfo*>& place = Cached(which, view);
  if (!place.load(std::memory_order_acquire)) {
    try {
      const HRESULT loaded = Load(which);
      if (FAILED(loaded)) return loaded;
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
  }
  *info = place.load(std::memory_order_acquire);
  (*info)->AddRef();
  return S_OK;
}

void ReleaseTypeInfos() {
  for (auto& views : g_views) {
    for (std::atomic<ITypeInfo*>& place : views) {
      if (ITypeInfo* info = place.exchange(nullptr, std::memory_order_acq_rel)) info->Release();
    }
  }
}

}  // namespace roster
