// TypeInfoDispatch: IDispatch for an object of a dual interface, served from the library's cached type
// information, so that no dispatch identity is switched on by hand. The object adds IUnknown and the
// interface's own methods.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include "com_ptr.h"
#include "dispatch_arguments.h"
#include "type_info_cache.h"

namespace roster {

template <typename Interface, DualInterface kInterface>
class TypeInfoDispatch : public Interface {
 public:
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) final {
    if (!count) return E_POINTER;
    *count = 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID /*locale*/, ITypeInfo** info) final {
    if (!info) return E_POINTER;
    *info = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    return CachedTypeInfo(kInterface, View::kDispatch, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID /*locale*/,
                                          DISPID* ids) final {
    if (id != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    ComPtr<ITypeInfo> info;
    const HRESULT found = CachedTypeInfo(kInterface, View::kDispatch, info.Receive());
    if (FAILED(found)) return found;
    return info->GetIDsOfNames(names, count, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID /*locale*/, WORD flags, DISPPARAMS* arguments,
                                   VARIANT* result, EXCEPINFO* exception, UINT* argument_error) final {
    if (id != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    const HRESULT shaped = CheckCallShape(flags, arguments);
    if (FAILED(shaped)) return shaped;
    ComPtr<ITypeInfo> info;
    const HRESULT found = CachedTypeInfo(kInterface, View::kInterface, info.Receive());
    if (FAILED(found)) return found;
    return InvokeThrough(*info.get(), member, flags, arguments, result, exception, argument_error);
  }

 protected:
  // The call of `member` through the interface view, with `arguments` of a sound shape. An object whose
  // member takes arguments that the type information cannot hand over as passed adapts them here, then
  // calls this.
  virtual HRESULT InvokeThrough(ITypeInfo& info, DISPID member, WORD flags, DISPPARAMS* arguments, VARIANT* result,
                                EXCEPINFO* exception, UINT* argument_error) {
    return info.Invoke(static_cast<Interface*>(this), member, flags, arguments, result, exception, argument_error);
  }
};

}  // namespace roster
