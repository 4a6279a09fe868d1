// The Telephone Book dialog's automation face: Result, Result_Name and Result_Num as read-only
// properties of the dual interface Form1, its IDispatch served from the library's private type library.
// It is part of the dialog and lives exactly as long as the dialog does; its reference count only
// follows its users.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include "directory_dialog.h"

// The dialog class is called Form1 too: in C++ the generated interface takes another name. Both type
// libraries are called RosterLib, and the generated headers guard their contents by that name: this one
// is read whether or not the public one was, and leaves the guard as it found it.
#pragma push_macro("__RosterLib_LIBRARY_DEFINED__")
#undef __RosterLib_LIBRARY_DEFINED__
#define Form1 Form1Dispatch
#include "form1_idl.h"
#undef Form1
#pragma pop_macro("__RosterLib_LIBRARY_DEFINED__")

class DialogAutomation final : public Form1Dispatch {
 public:
  explicit DialogAutomation(const Form1& dialog) : dialog_(dialog) {}
  DialogAutomation(const DialogAutomation&) = delete;
  DialogAutomation& operator=(const DialogAutomation&) = delete;

  // The dispatch identities of the three properties.
  static constexpr DISPID kResult = 0x680306AC;
  static constexpr DISPID kResultName = 0x680306B0;
  static constexpr DISPID kResultNum = 0x680306B4;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
  ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(InterlockedDecrement(&references_)); }

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale,
                                          DISPID* ids) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags, DISPPARAMS* arguments,
                                   VARIANT* result, EXCEPINFO* exception, UINT* argument_error) override;

  HRESULT STDMETHODCALLTYPE get_Result(VARIANT_BOOL* value) override;
  HRESULT STDMETHODCALLTYPE get_Result_Name(BSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_Result_Num(BSTR* value) override;

 private:
  const Form1& dialog_;
  LONG references_ = 0;
};
