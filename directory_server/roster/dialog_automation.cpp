/*
 * Gives automation callers the dialog's outcome as read-only properties. Each getter asks the
 * dialog at the time of the call and stores nothing itself.
 */
#include "dialog_automation.h"

#include <new>

namespace roster {

HRESULT STDMETHODCALLTYPE DialogAutomation::QueryInterface(REFIID id, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (id != IID_IUnknown && id != IID_IDispatch && id != __uuidof(Form1)) return E_NOINTERFACE;
  *object = static_cast<Form1*>(this);
  AddRef();
  return S_OK;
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
  // Release passes ownership of the string to the caller. An exception must not cross a COM call,
  // so a failed allocation becomes a result code, with *value still null.
  try {
    *value = read().Release();
  } catch (const std::bad_alloc&) {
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

}  // namespace roster
