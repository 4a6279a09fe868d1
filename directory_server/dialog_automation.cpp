/*
 * Exposes the dialog's results to COM callers, both through the Form1 function table and by name
 * through IDispatch. Late-bound calls are not dispatched by hand: names are resolved and members
 * invoked through type descriptions from roster::GetTypeInfo, and Invoke ends up in the same
 * getters that a direct caller uses. The getters read dialog_ at the time of the call and keep no
 * copy here.
 */
#include "dialog_automation.h"

#include <new>

#include "com_ptr.h"
#include "roster_private.h"

namespace roster {

const IID& DialogInterfaceId() { return __uuidof(Form1); }

}  // namespace roster

using roster::TypeInfoOf;

HRESULT STDMETHODCALLTYPE DialogAutomation::QueryInterface(REFIID id, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (id != IID_IUnknown && id != IID_IDispatch && id != __uuidof(Form1)) return E_NOINTERFACE;
  *object = static_cast<Form1*>(this);
  // The reference taken here belongs to the caller, who must release it.
  AddRef();
  return S_OK;
}

HRESULT STDMETHODCALLTYPE DialogAutomation::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 1;
  return S_OK;
}

HRESULT STDMETHODCALLTYPE DialogAutomation::GetTypeInfo(UINT index, LCID /*locale*/, ITypeInfo** info) {
  if (!info) return E_POINTER;
  *info = nullptr;
  if (index != 0) return DISP_E_BADINDEX;
  return roster::GetTypeInfo(TypeInfoOf::kForm1Dispatch, info);
}

HRESULT STDMETHODCALLTYPE DialogAutomation::GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID /*locale*/,
                                                          DISPID* ids) {
  // IDispatch reserves this parameter, and it must be IID_NULL.
  if (id != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
  ComPtr<ITypeInfo> info;
  const HRESULT found = roster::GetTypeInfo(TypeInfoOf::kForm1Dispatch, info.Receive());
  if (FAILED(found)) return found;
  return info->GetIDsOfNames(names, count, ids);
}

HRESULT STDMETHODCALLTYPE DialogAutomation::Invoke(DISPID member, REFIID id, LCID /*locale*/, WORD flags,
                                                   DISPPARAMS* arguments, VARIANT* result, EXCEPINFO* exception,
                                                   UINT* argument_error) {
  if (id != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
  ComPtr<ITypeInfo> info;
  const HRESULT found = roster::GetTypeInfo(TypeInfoOf::kForm1Interface, info.Receive());
  if (FAILED(found)) return found;
  // The type description calls through the function table of the pointer it is given, so that
  // pointer must be the very interface described, hence the cast to Form1.
  return info->Invoke(static_cast<Form1*>(this), member, flags, arguments, result, exception,
                      argument_error);
}

HRESULT STDMETHODCALLTYPE DialogAutomation::get_Result(VARIANT_BOOL* value) {
  if (!value) return E_POINTER;
  *value = dialog_.Result();
  return S_OK;
}

namespace {

// A copy of the dialog's string for the caller, or E_OUTOFMEMORY: never an empty string in its place.
template <typename Read>
HRESULT HandOut(BSTR* value, Read read) {
  if (!value) return E_POINTER;
  *value = nullptr;
  try {
    *value = read().Release();
  } catch (const std::bad_alloc&) {
    // A C++ exception must not cross a COM boundary, so it becomes a result code; the caller's
    // pointer is already null by then.
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

}  // namespace

HRESULT STDMETHODCALLTYPE DialogAutomation::get_Result_Name(BSTR* value) {
  return HandOut(value, [this] { return dialog_.Result_Name(); });
}

HRESULT STDMETHODCALLTYPE DialogAutomation::get_Result_Num(BSTR* value) {
  return HandOut(value, [this] { return dialog_.Result_Num(); });
}
