// What the library's creatable classes, Roster and Directory, share: a dual default interface whose
// IDispatch is served from the type information, ISupportErrorInfo for the error objects that their
// methods leave (error_object.h), and their making by a class factory.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <new>

#include "library_object.h"
#include "roster_private.h"
#include "type_info_dispatch.h"

namespace roster {

// The base of a class whose default interface is `Interface`, described by `kOf`.
template <typename Interface, DualInterface kInterface, const LibraryDescription& kOf>
class CreatableObject : public LibraryObject<TypeInfoDispatch<Interface, kInterface>, ISupportErrorInfo> {
 public:
  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (id == IID_IUnknown || id == IID_IDispatch || id == kOf.interface_id) {
      *object = static_cast<Interface*>(this);
    } else if (id == IID_ISupportErrorInfo) {
      *object = static_cast<ISupportErrorInfo*>(this);
    } else {
      return E_NOINTERFACE;
    }
    this->AddRef();
    return S_OK;
  }

  // ISupportErrorInfo
  HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID id) override {
    return id == kOf.interface_id ? S_OK : S_FALSE;
  }
};

// Makes an object of `Class` and hands out its interface `id`; the maker's own reference goes either way.
template <typename Class>
HRESULT CreateObject(REFIID id, void** object) {
  auto* made = new (std::nothrow) Class;
  if (!made) return E_OUTOFMEMORY;
  const HRESULT result = made->QueryInterface(id, object);
  made->Release();
  return result;
}

}  // namespace roster
