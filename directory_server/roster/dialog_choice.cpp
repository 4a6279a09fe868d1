#include "dialog_choice.h"

#include <new>
#include <string>

#include "error_object.h"
#include "excep_info.h"
#include "form1_idl_constants.h"
#include "library_dialog.h"
#include "roster_private.h"
#include "roster_resource.h"
#include "string_table.h"
#include "variant.h"

namespace roster {
namespace {

// A second showing while the dialog is on view, from a handler that runs during the first one.
constexpr HRESULT kDialogAlreadyOpen = HRESULT_FROM_WIN32(ERROR_BUSY);

// Reads one of the dialog's properties through its automation face. A property that fails comes back as
// an exception, whose code is the property's own.
HRESULT ReadProperty(IDispatch& face, DISPID property, VARTYPE type, Variant& value) {
  DISPPARAMS none{};
  ExcepInfo exception;
  const HRESULT read = face.Invoke(property, IID_NULL, kLibrary.locale, DISPATCH_PROPERTYGET, &none,
                                   value.Receive(), exception.Receive(), nullptr);
  if (read == DISP_E_EXCEPTION && FAILED(exception.get().scode)) return exception.get().scode;
  if (FAILED(read)) return read;
  return value.type() == type ? S_OK : DISP_E_TYPEMISMATCH;
}

HRESULT ReadAccepted(IDispatch& face, VARIANT_BOOL& accepted) {
  Variant value;
  const HRESULT read = ReadProperty(face, form1_idl::Form1::Result, VT_BOOL, value);
  if (SUCCEEDED(read)) accepted = V_BOOL(&value.get());
  return read;
}

HRESULT ReadString(IDispatch& face, DISPID property, Bstr& text) {
  Variant value;
  const HRESULT read = ReadProperty(face, property, VT_BSTR, value);
  if (SUCCEEDED(read)) text = value.TakeString();
  return read;
}

// Result, and after Accept Result_Name and Result_Num; then Result again, which the choice ends with. The
// second read is on purpose: the answer is the flag as the dialog gives it after the strings were taken,
// not the one read before them.
HRESULT ReadChoice(IDispatch& face, Choice& choice) {
  VARIANT_BOOL accepted = VARIANT_FALSE;
  HRESULT read = ReadAccepted(face, accepted);
  if (SUCCEEDED(read) && accepted) {
    read = ReadString(face, form1_idl::Form1::Result_Name, choice.name);
    if (SUCCEEDED(read)) read = ReadString(face, form1_idl::Form1::Result_Num, choice.number);
  }
  if (SUCCEEDED(read)) read = ReadAccepted(face, choice.accepted);
  return read;
}

// ShowForChoice without its failures of memory; on failure, `why` says what failed.
HRESULT ShowAndRead(std::wstring_view method, Choice& choice, std::wstring& why) {
  LibraryDialog* dialog = nullptr;
  const HRESULT found = UseDialog(dialog);
  if (found == RPC_E_WRONG_THREAD) {
    why = LoadText(IDS_WRONG_THREAD, {method});
    return found;
  }
  if (FAILED(found)) {
    why = WithReason(IDS_NO_DIALOG, found, IDS_NO_MEMORY_TO_SHOW);
    return found;
  }
  if (dialog->form.Visible()) {
    why = LoadText(IDS_ALREADY_OPEN, {method});
    return kDialogAlreadyOpen;
  }

  const HRESULT shown = dialog->form.ShowModal();
  if (FAILED(shown)) {
    why = dialog->form.DescribeFailedShowing(shown);
    return shown;
  }
  const HRESULT read = ReadChoice(dialog->face, choice);
  if (FAILED(read)) why = WithReason(IDS_NO_OUTCOME, read, IDS_NO_MEMORY_TO_HAND_BACK);
  return read;
}

}  // namespace

HRESULT ShowForChoice(const LibraryDescription& of, std::wstring_view method, Choice& choice) {
  try {
    std::wstring why;
    const HRESULT shown = ShowAndRead(method, choice, why);
    return FAILED(shown) ? Fail(of, shown, why) : shown;
  } catch (const std::bad_alloc&) {
    return Fail(of, E_OUTOFMEMORY, IDS_NO_MEMORY_TO_SHOW);
  }
}

}  // namespace roster
