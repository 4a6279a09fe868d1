#include "type_info_cache.h"

#include <oleauto.h>

#include <atomic>
#include <iterator>
#include <mutex>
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

// Indexed by DualInterface and View, each published once it is loaded, since Invoke may come on any
// thread. Plain pointers on purpose, so that no destructor releases them when the library is detached (at
// process exit, say): Release would run inside the loader. DllCanUnloadNow lets them go.
std::atomic<ITypeInfo*> g_views[std::size(kSources)][kViews] = {};

// One load at a time, and none where a view is published already: two threads that load the same type
// library at once get two copies of it, and the platform's cache of loaded libraries may then hand the
// copy whose last reference one of them is letting go to a third (Wine's crashes so, in its cache's
// list). No destructor of its own to run at detach.
std::mutex g_loading;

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

// Loads both views of `which` and publishes them, unless another thread has done so first.
HRESULT Load(DualInterface which) {
  const std::lock_guard<std::mutex> one_at_a_time(g_loading);
  std::atomic<ITypeInfo*>& dispatch_place = Cached(which, View::kDispatch);
  if (dispatch_place.load(std::memory_order_acquire)) return S_OK;
  ComPtr<ITypeInfo> dispatch_view;
  ComPtr<ITypeInfo> interface_view;
  const HRESULT loaded = LoadBothViews(kSources[static_cast<size_t>(which)], dispatch_view, interface_view);
  if (FAILED(loaded)) return loaded;
  // The interface view first: a reader that finds the dispatch view finds both.
  Cached(which, View::kInterface).store(interface_view.Detach(), std::memory_order_release);
  dispatch_place.store(dispatch_view.Detach(), std::memory_order_release);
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
