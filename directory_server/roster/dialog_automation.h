// The Telephone Book dialog's automation face: Result, Result_Name and Result_Num as read-only
// properties of the dual interface Form1, its IDispatch served from the library's private type library.
// It is part of the dialog and lives exactly as long as the dialog does; its reference count only
// follows its users.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include "directory_dialog.h"
#include "form1_idl.h"
#include "type_info_dispatch.h"

namespace roster {

// Form1 here is the generated interface; the dialog's class of the same name is telephone_book::Form1.
class DialogAutomation final : public TypeInfoDispatch<Form1, DualInterface::kForm1> {
 public:
  explicit DialogAutomation(const telephone_book::Form1& dialog) : dialog_(dialog) {}
  DialogAutomation(const DialogAutomation&) = delete;
  DialogAutomation& operator=(const DialogAutomation&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
  ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(InterlockedDecrement(&references_)); }

  HRESULT STDMETHODCALLTYPE get_Result(VARIANT_BOOL* value) override;
  HRESULT STDMETHODCALLTYPE get_Result_Name(BSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_Result_Num(BSTR* value) override;

 private:
  const telephone_book::Form1& dialog_;
  LONG references_ = 0;
};

}  // namespace roster
