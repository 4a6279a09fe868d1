/*
 * Carries a failure code and its text to a COM caller, through the thread's error object or an
 * EXCEPINFO. The code outranks the text: when memory runs out in Fail or Refuse, the caller still
 * gets the plain failure. WithReason only composes text and lets std::bad_alloc through.
 */
#include "error_object.h"

#include <oleauto.h>

#include <new>

#include "bstr.h"
#include "com_ptr.h"
#include "string_table.h"
#include "system_message.h"

namespace roster {

HRESULT Fail(const LibraryDescription& of, HRESULT failure, std::wstring_view description) {
  try {
    ComPtr<ICreateErrorInfo> error;
    if (FAILED(CreateErrorInfo(error.Receive()))) return failure;
    error->SetGUID(of.interface_id);
    Bstr source(of.prog_id);
    error->SetSource(source.get());
    Bstr text(description);
    error->SetDescription(text.get());
    ComPtr<IErrorInfo> info;
    if (SUCCEEDED(error->QueryInterface(IID_IErrorInfo, info.ReceiveVoid()))) SetErrorInfo(0, info.get());
  } catch (const std::bad_alloc&) {
  }
  return failure;
}

HRESULT Fail(const LibraryDescription& of, HRESULT failure, UINT description) {
  try {
    return Fail(of, failure, LoadText(description));
  } catch (const std::bad_alloc&) {
    return failure;
  }
}

HRESULT Refuse(const LibraryDescription& of, HRESULT failure, std::wstring_view description, EXCEPINFO* exception) {
  if (!exception) return failure;
  try {
    // Both strings are made before exception is touched, so a throw leaves it as it was. Release
    // then hands them to the EXCEPINFO, whose receiver frees them.
    Bstr source(of.prog_id);
    Bstr text(description);
    *exception = {};
    exception->scode = failure;
    exception->bstrSource = source.Release();
    exception->bstrDescription = text.Release();
  } catch (const std::bad_alloc&) {
    return failure;
  }
  return DISP_E_EXCEPTION;
}

std::wstring WithReason(UINT text, HRESULT failure, UINT no_memory) {
  if (failure == E_OUTOFMEMORY) return LoadText(no_memory);
  return WithSystemMessage(LoadText(text), failure);
}

}  // namespace roster
