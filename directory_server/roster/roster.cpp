// The Roster class: a stateless object whose one method, GetEntry, shows the library's dialog and hands
// back the entry the user accepted. _Roster is dual; its IDispatch is served from the type library.
#include <windows.h>
#include <oleauto.h>

#include <array>
#include <string>
#include <string_view>

#include "bstr.h"
#include "com_ptr.h"
#include "creatable_object.h"
#include "dialog_choice.h"
#include "dispatch_arguments.h"
#include "error_object.h"
#include "roster_idl.h"
#include "roster_idl_constants.h"
#include "roster_private.h"
#include "roster_resource.h"
#include "string_table.h"
#include "variant.h"

namespace roster {
namespace {

// Replaces the caller's string, freeing the one it passed in.
void Store(Bstr text, BSTR* place) {
  SysFreeString(*place);
  *place = text.Release();
}

// The two strings of a late-bound GetEntry, made into what the type information can hand back before
// anything shows. It takes only a reference to a string for nam and num, and hands a string back into
// a by-value argument by converting it to that argument's own type, which fails for all but strings
// once the person has answered. So each argument becomes a reference to a string:
// - a reference to a string, or to a VARIANT holding one (a script's variable): that very string;
// - a reference to a VARIANT holding Empty (a variable never assigned): a null string of its own, as the
//   function table takes it, which the VARIANT takes when the call has replaced it;
// - a value that converts to a string (a number, a Boolean, a string, an object's value): a string of
//   its own that the call may replace and that then goes, leaving the caller's value as it was.
// An argument left out (GetEntry(, number)) is refused with DISP_E_PARAMNOTFOUND, since neither is
// optional; anything else (Null, an array, an object without a value, a reference to another type) with
// DISP_E_TYPEMISMATCH.
class GetEntryArguments {
 public:
  GetEntryArguments() = default;
  GetEntryArguments(const GetEntryArguments&) = delete;
  GetEntryArguments& operator=(const GetEntryArguments&) = delete;

  static constexpr UINT kCount = 2;

  // S_OK, or the refusal of the first argument by parameter position that is left out or cannot stand
  // for a string, with `refused` its rgvarg index, or E_OUTOFMEMORY. `passed` holds kCount arguments,
  // its named ones checked.
  HRESULT Adapt(const DISPPARAMS& passed, UINT& refused);
  DISPPARAMS* get() { return &adapted_; }
  // After a call that succeeded: the strings made for references to Empty go into those VARIANTs.
  void HandBack();

 private:
  struct Argument {
    VARIANTARG reference{};
    Bstr own;
    VARIANT* empty_variable = nullptr;
    UINT position = 0;
  };
  static HRESULT AdaptOne(const VARIANTARG& passed, Argument& argument);
  static UINT PositionOf(const DISPPARAMS& passed, UINT index);

  std::array<Argument, kCount> arguments_;
  std::array<VARIANTARG, kCount> references_{};
  DISPPARAMS adapted_{};
};

HRESULT GetEntryArguments::AdaptOne(const VARIANTARG& passed, Argument& argument) {
  if (V_VT(&passed) == VT_ERROR && V_ERROR(&passed) == DISP_E_PARAMNOTFOUND) return DISP_E_PARAMNOTFOUND;
  V_VT(&argument.reference) = VT_BYREF | VT_BSTR;
  if (V_VT(&passed) == (VT_BYREF | VT_BSTR)) {
    V_BSTRREF(&argument.reference) = V_BSTRREF(&passed);
    return S_OK;
  }
  if (V_VT(&passed) == (VT_BYREF | VT_VARIANT)) {
    VARIANT* variable = V_VARIANTREF(&passed);
    if (variable && V_VT(variable) == VT_BSTR) {
      V_BSTRREF(&argument.reference) = &V_BSTR(variable);
      return S_OK;
    }
    if (!variable || V_VT(variable) != VT_EMPTY) return DISP_E_TYPEMISMATCH;
    argument.empty_variable = variable;
    V_BSTRREF(&argument.reference) = argument.own.InOut();
    return S_OK;
  }
  // Null stands for no value at all, which no string can stand for.
  if (V_ISBYREF(&passed) || V_VT(&passed) == VT_NULL) return DISP_E_TYPEMISMATCH;
  Variant converted;
  const HRESULT changed = VariantChangeType(converted.Receive(), const_cast<VARIANTARG*>(&passed), 0, VT_BSTR);
  if (changed == E_OUTOFMEMORY) return changed;
  if (FAILED(changed)) return DISP_E_TYPEMISMATCH;
  argument.own = converted.TakeString();
  V_BSTRREF(&argument.reference) = argument.own.InOut();
  return S_OK;
}

// Named arguments carry their parameter's position as their identity; the others stand in reverse.
UINT GetEntryArguments::PositionOf(const DISPPARAMS& passed, UINT index) {
  return index < passed.cNamedArgs ? static_cast<UINT>(passed.rgdispidNamedArgs[index]) : passed.cArgs - 1 - index;
}

HRESULT GetEntryArguments::Adapt(const DISPPARAMS& passed, UINT& refused) {
  HRESULT refusal = S_OK;
  UINT refused_position = kCount;
  for (UINT index = 0; index < kCount; ++index) {
    Argument& argument = arguments_[index];
    argument.position = PositionOf(passed, index);
    const HRESULT adapted = AdaptOne(passed.rgvarg[index], argument);
    if (adapted == E_OUTOFMEMORY) return adapted;
    references_[index] = argument.reference;
    if (SUCCEEDED(adapted) || argument.position >= refused_position) continue;
    refused_position = argument.position;
    refusal = adapted;
    refused = index;
  }
  if (FAILED(refusal)) return refusal;
  adapted_ = passed;
  adapted_.rgvarg = references_.data();
  return S_OK;
}

void GetEntryArguments::HandBack() {
  // In the order of the parameters: one variable passed for both ends with the number, as through the
  // function table, which stores the name and then the number.
  for (UINT position = 0; position < kCount; ++position) {
    for (Argument& argument : arguments_) {
      if (argument.position != position || !argument.empty_variable || !argument.own.get()) continue;
      VariantClear(argument.empty_variable);
      V_VT(argument.empty_variable) = VT_BSTR;
      V_BSTR(argument.empty_variable) = argument.own.Release();
    }
  }
}

class Roster final : public CreatableObject<_Roster, DualInterface::kRoster, kLibrary> {
 public:
  // _Roster
  HRESULT STDMETHODCALLTYPE GetEntry(BSTR* nam, BSTR* num, VARIANT_BOOL* result) override;

 private:
  HRESULT InvokeThrough(ITypeInfo& info, DISPID member, WORD flags, DISPPARAMS* arguments, VARIANT* result,
                        EXCEPINFO* exception, UINT* argument_error) override;
};

// A late-bound GetEntry has its count and named arguments checked and its two strings adapted first;
// every other call goes through as it came.
HRESULT Roster::InvokeThrough(ITypeInfo& info, DISPID member, WORD flags, DISPPARAMS* arguments, VARIANT* result,
                              EXCEPINFO* exception, UINT* argument_error) {
  if (member != roster_idl::_Roster::GetEntry || !(flags & DISPATCH_METHOD)) {
    return TypeInfoDispatch::InvokeThrough(info, member, flags, arguments, result, exception, argument_error);
  }
  // Refused for what it is: the type information would take a script's third argument for a mismatch
  // of its first, and give no description.
  if (arguments->cArgs != GetEntryArguments::kCount) {
    const std::wstring count = std::to_wstring(arguments->cArgs);
    return Refuse(kLibrary, DISP_E_BADPARAMCOUNT, LoadText(IDS_GET_ENTRY_ARGUMENT_COUNT, {count}),
                  exception);
  }
  const HRESULT named = CheckNamedArguments(*arguments, GetEntryArguments::kCount, argument_error);
  if (FAILED(named)) return named;
  GetEntryArguments adapted;
  UINT refused = 0;
  const HRESULT made = adapted.Adapt(*arguments, refused);
  if (made != E_OUTOFMEMORY && FAILED(made) && argument_error) *argument_error = refused;
  if (FAILED(made)) return made;
  const HRESULT invoked =
      TypeInfoDispatch::InvokeThrough(info, member, flags, adapted.get(), result, exception, argument_error);
  if (SUCCEEDED(invoked)) adapted.HandBack();
  return invoked;
}

HRESULT Roster::GetEntry(BSTR* nam, BSTR* num, VARIANT_BOOL* result) {
  if (!nam || !num || !result) return Fail(kLibrary, E_POINTER, IDS_GET_ENTRY_NULL_POINTER);
  *result = VARIANT_FALSE;
  // A caller may let go of this object from a handler that runs while the dialog is up; until the call
  // ends the object stays, and with it the library and its dialog.
  AddRef();
  const ComPtr<_Roster> self = ComPtr<_Roster>::Adopt(this);

  Choice choice;
  const HRESULT shown = ShowForChoice(kLibrary, L"GetEntry", choice);
  if (FAILED(shown)) return shown;
  if (choice.accepted) {
    Store(std::move(choice.name), nam);
    Store(std::move(choice.number), num);
  }
  *result = choice.accepted;
  return S_OK;
}

}  // namespace

HRESULT CreateRoster(REFIID id, void** object) { return CreateObject<Roster>(id, object); }

}  // namespace roster
