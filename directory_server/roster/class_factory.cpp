/*
 * Finds the class factory for a class identifier and tracks whether the library is still in use.
 * Both factories are static objects whose references go into one shared counter, while live
 * objects and LockServer calls go into two others. ObjectsOrFactoryInUse reports use as long as
 * one of the three is above zero.
 */
#include "class_factory.h"

#include <objbase.h>

#include "roster_private.h"

namespace roster {
namespace {

LONG g_objects = 0;
LONG g_locks = 0;
LONG g_factory_references = 0;

// One static factory for each class; their references are counted together, since an outstanding one
// keeps the library loaded.
class ClassFactory final : public IClassFactory {
 public:
  using Create = HRESULT (*)(REFIID id, void** object);
  constexpr explicit ClassFactory(Create create) : create_(create) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (id != IID_IUnknown && id != IID_IClassFactory) return E_NOINTERFACE;
    *object = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&g_factory_references)); }
  // Reaching zero deletes nothing, because the factories have static storage.
  ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(InterlockedDecrement(&g_factory_references)); }

  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID id, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    // CreateRoster, for one, starts with its own reference, lets QueryInterface add the caller's
    // and then drops its own, so an unsupported id destroys the new object at once.
    return create_(id, object);
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
    if (lock) {
      InterlockedIncrement(&g_locks);
    } else {
      InterlockedDecrement(&g_locks);
    }
    return S_OK;
  }

 private:
  const Create create_;
};

ClassFactory g_roster_factory(CreateRoster);
ClassFactory g_directory_factory(CreateDirectoryObject);

}  // namespace

// On success the caller owns a factory reference, which counts as use until it is released.
HRESULT QueryClassFactory(REFCLSID class_id, REFIID id, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (class_id == kLibrary.class_id) return g_roster_factory.QueryInterface(id, object);
  if (class_id == kDirectoryLibrary.class_id) return g_directory_factory.QueryInterface(id, object);
  return CLASS_E_CLASSNOTAVAILABLE;
}

void ObjectCreated() { InterlockedIncrement(&g_objects); }
void ObjectDestroyed() { InterlockedDecrement(&g_objects); }

bool ObjectsOrFactoryInUse() { return g_objects > 0 || g_locks > 0 || g_factory_references > 0; }

}  // namespace roster
