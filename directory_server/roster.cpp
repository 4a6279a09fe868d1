// The Roster class: a stateless object whose one method, GetEntry, shows the library's dialog and hands
// back the entry the user accepted. _Roster is dual; its IDispatch is served from the type library.
#include <windows.h>
#include <oleauto.h>

#include <array>
#include <climits>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "bstr.h"
#include "com_ptr.h"
#include "excep_info.h"
#include "library_dialog.h"
#include "roster_private.h"
#include "system_message.h"
#include "variant.h"

namespace roster {
namespace {

// A second GetEntry while the dialog is on view, from a handler that runs during the first one.
constexpr HRESULT kDialogAlreadyOpen = HRESULT_FROM_WIN32(ERROR_BUSY);

constexpr wchar_t kNullPointer[] =
    L"GetEntry needs a place for the name, the number and the result; a null pointer was passed.";
constexpr wchar_t kAlreadyOpen[] =
    L"The Telephone Book is already open: GetEntry was called again before the earlier call ended. "
    L"Finish with the dialog on view first.";
constexpr wchar_t kWrongThread[] =
    L"The Telephone Book belongs to the thread that first showed it. Call GetEntry on that thread, or "
    L"through COM, which takes the call there.";
constexpr wchar_t kNoMemoryToShow[] = L"There is not enough memory to show the Telephone Book.";
constexpr wchar_t kNoMemoryToHandBack[] = L"There is not enough memory to hand back the entry chosen in the "
                                          L"Telephone Book. The name and the number were left as they were.";
constexpr wchar_t kNoDialog[] = L"The Telephone Book could not be made.";
constexpr wchar_t kNoOutcome[] = L"The Telephone Book's choice could not be read.";

// Sets this thread's error object, which a late-bound caller gets in its EXCEPINFO, and returns
// `failure`. Without memory for the description, the failure goes back without it.
HRESULT Fail(HRESULT failure, std::wstring_view description) {
  try {
    ComPtr<ICreateErrorInfo> error;
    if (FAILED(CreateErrorInfo(error.Receive()))) return failure;
    error->SetGUID(kLibrary.interface_id);
    Bstr source(ProgId());
    error->SetSource(source.get());
    Bstr text(description);
    error->SetDescription(text.get());
    ComPtr<IErrorInfo> info;
    if (SUCCEEDED(error->QueryInterface(IID_IErrorInfo, info.ReceiveVoid()))) SetErrorInfo(0, info.get());
  } catch (const std::bad_alloc&) {
  }
  return failure;
}

// `text` and the platform's own sentence for the failure, memory only for a failure of memory.
std::wstring WithReason(std::wstring_view text, HRESULT failure, std::wstring_view no_memory) {
  if (failure == E_OUTOFMEMORY) return std::wstring(no_memory);
  const std::wstring reason = SystemMessage(failure);
  return reason.empty() ? std::wstring(text) : std::wstring(text) + L" " + reason;
}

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
  const HRESULT read = ReadProperty(face, DialogAutomation::kResult, VT_BOOL, value);
  if (SUCCEEDED(read)) accepted = V_BOOL(&value.get());
  return read;
}

HRESULT ReadString(IDispatch& face, DISPID property, Bstr& text) {
  Variant value;
  const HRESULT read = ReadProperty(face, property, VT_BSTR, value);
  if (SUCCEEDED(read)) text = value.TakeString();
  return read;
}

// Replaces the caller's string, freeing the one it passed in.
void Store(Bstr text, BSTR* place) {
  SysFreeString(*place);
  *place = text.Release();
}

// Scripts pass a by-reference string as a reference to a VARIANT that holds the string, where the type
// information takes only a reference to the string itself. This copy of the arguments points each such
// entry at the string inside the caller's VARIANT, so the call reads and replaces that very string and
// the VARIANT stays a string. Every other argument is passed on as it came.
class ScriptArguments {
 public:
  explicit ScriptArguments(DISPPARAMS* arguments) : passed_(arguments) {
    if (!arguments || !arguments->rgvarg || arguments->cArgs > copies_.size()) return;
    for (UINT index = 0; index < arguments->cArgs; ++index) {
      VARIANTARG& copy = copies_[index];
      copy = arguments->rgvarg[index];
      if (V_VT(&copy) != (VT_BYREF | VT_VARIANT) || !V_VARIANTREF(&copy)) continue;
      VARIANT* inner = V_VARIANTREF(&copy);
      if (V_VT(inner) != VT_BSTR) continue;
      V_VT(&copy) = VT_BYREF | VT_BSTR;
      V_BSTRREF(&copy) = &V_BSTR(inner);
    }
    adjusted_ = *arguments;
    adjusted_.rgvarg = copies_.data();
    passed_ = &adjusted_;
  }
  ScriptArguments(const ScriptArguments&) = delete;
  ScriptArguments& operator=(const ScriptArguments&) = delete;

  DISPPARAMS* get() const { return passed_; }

 private:
  // GetEntry takes two arguments; a call with more is passed on unchanged and refused for its count.
  std::array<VARIANTARG, 2> copies_{};
  DISPPARAMS adjusted_{};
  DISPPARAMS* passed_;
};

// Whether `argument` can stand for one of GetEntry's strings: a reference to a string, or a value that
// the type information converts into one.
bool PassesAsString(const VARIANTARG& argument) {
  if (V_VT(&argument) == (VT_BYREF | VT_BSTR)) return true;
  if (V_ISBYREF(&argument)) return false;
  Variant converted;
  return SUCCEEDED(VariantChangeType(converted.Receive(), const_cast<VARIANTARG*>(&argument), 0, VT_BSTR));
}

// The type information refuses a mismatched argument without saying which one. This finds the first by
// parameter position (named arguments by their identity) and gives its index in rgvarg, as callers expect.
std::optional<UINT> FirstMismatchedArgument(const DISPPARAMS& arguments) {
  std::optional<UINT> first;
  UINT first_position = UINT_MAX;
  for (UINT index = 0; index < arguments.cArgs; ++index) {
    if (PassesAsString(arguments.rgvarg[index])) continue;
    const bool named = index < arguments.cNamedArgs && arguments.rgdispidNamedArgs;
    const UINT position = named ? static_cast<UINT>(arguments.rgdispidNamedArgs[index]) : arguments.cArgs - 1 - index;
    if (position < first_position) {
      first_position = position;
      first = index;
    }
  }
  return first;
}

class Roster final : public _Roster, public ISupportErrorInfo {
 public:
  Roster() { ObjectCreated(); }
  ~Roster() { ObjectDestroyed(); }
  Roster(const Roster&) = delete;
  Roster& operator=(const Roster&) = delete;

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (id == IID_IUnknown || id == IID_IDispatch || id == IID__Roster) {
      *object = static_cast<_Roster*>(this);
    } else if (id == IID_ISupportErrorInfo) {
      *object = static_cast<ISupportErrorInfo*>(this);
    } else {
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // ISupportErrorInfo
  HRESULT STDMETHODCALLTYPE InterfaceSupportsErrorInfo(REFIID id) override {
    return id == IID__Roster ? S_OK : S_FALSE;
  }

  // IDispatch, from the type library
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (!count) return E_POINTER;
    *count = 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID /*locale*/, ITypeInfo** info) override {
    if (!info) return E_POINTER;
    *info = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    return roster::GetTypeInfo(TypeInfoOf::kRosterDispatch, info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID /*locale*/,
                                          DISPID* ids) override {
    if (id != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    ComPtr<ITypeInfo> info;
    const HRESULT found = roster::GetTypeInfo(TypeInfoOf::kRosterDispatch, info.Receive());
    if (FAILED(found)) return found;
    return info->GetIDsOfNames(names, count, ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID /*locale*/, WORD flags, DISPPARAMS* arguments,
                                   VARIANT* result, EXCEPINFO* exception, UINT* argument_error) override {
    if (id != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    ComPtr<ITypeInfo> info;
    const HRESULT found = roster::GetTypeInfo(TypeInfoOf::kRosterInterface, info.Receive());
    if (FAILED(found)) return found;
    ScriptArguments passed(arguments);
    const HRESULT invoked =
        info->Invoke(static_cast<_Roster*>(this), member, flags, passed.get(), result, exception, argument_error);
    if (invoked == DISP_E_TYPEMISMATCH && argument_error && passed.get() && passed.get()->rgvarg) {
      if (const std::optional<UINT> index = FirstMismatchedArgument(*passed.get())) *argument_error = *index;
    }
    return invoked;
  }

  // _Roster
  HRESULT STDMETHODCALLTYPE GetEntry(BSTR* nam, BSTR* num, VARIANT_BOOL* result) override {
    try {
      return ShowAndHandBack(nam, num, result);
    } catch (const std::bad_alloc&) {
      return Fail(E_OUTOFMEMORY, kNoMemoryToShow);
    }
  }

 private:
  HRESULT ShowAndHandBack(BSTR* nam, BSTR* num, VARIANT_BOOL* result);

  LONG references_ = 1;
};

HRESULT Roster::ShowAndHandBack(BSTR* nam, BSTR* num, VARIANT_BOOL* result) {
  if (!nam || !num || !result) return Fail(E_POINTER, kNullPointer);
  *result = VARIANT_FALSE;
  // A caller may let go of this object from a handler that runs while the dialog is up; until the call
  // ends the object stays, and with it the library and its dialog.
  AddRef();
  const ComPtr<_Roster> self = ComPtr<_Roster>::Adopt(this);

  LibraryDialog* dialog = nullptr;
  const HRESULT found = UseDialog(dialog);
  if (found == RPC_E_WRONG_THREAD) return Fail(found, kWrongThread);
  if (FAILED(found)) return Fail(found, WithReason(kNoDialog, found, kNoMemoryToShow));
  if (dialog->form.Visible()) return Fail(kDialogAlreadyOpen, kAlreadyOpen);

  const HRESULT shown = dialog->form.ShowModal();
  if (FAILED(shown)) return Fail(shown, dialog->form.DescribeFailedShowing(shown));

  VARIANT_BOOL accepted = VARIANT_FALSE;
  HRESULT read = ReadAccepted(dialog->face, accepted);
  if (SUCCEEDED(read) && accepted) {
    Bstr name;
    Bstr number;
    read = ReadString(dialog->face, DialogAutomation::kResultName, name);
    if (SUCCEEDED(read)) read = ReadString(dialog->face, DialogAutomation::kResultNum, number);
    if (SUCCEEDED(read)) {
      Store(std::move(name), nam);
      Store(std::move(number), num);
    }
  }
  if (SUCCEEDED(read)) read = ReadAccepted(dialog->face, accepted);
  if (FAILED(read)) return Fail(read, WithReason(kNoOutcome, read, kNoMemoryToHandBack));
  *result = accepted;
  return S_OK;
}

}  // namespace

HRESULT CreateRoster(REFIID id, void** object) {
  auto* roster = new (std::nothrow) Roster;
  if (!roster) return E_OUTOFMEMORY;
  const HRESULT result = roster->QueryInterface(id, object);
  roster->Release();
  return result;
}

}  // namespace roster
